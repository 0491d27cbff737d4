#include "webbrowser.h"

#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <stdexcept>

namespace {
constexpr qint64 PendingLimitMs = 3000;

QString g_homeOverride;
QString g_searchOverride;
} // namespace

QUrl WebBrowser::homePage()
{
    return QUrl::fromUserInput(
        g_homeOverride.isEmpty() ? QStringLiteral(RUVUD_BROWSER_HOME_PAGE) : g_homeOverride);
}

QUrl WebBrowser::searchPage()
{
    return QUrl::fromUserInput(
        g_searchOverride.isEmpty() ? QStringLiteral(RUVUD_BROWSER_SEARCH_PAGE) : g_searchOverride);
}

void WebBrowser::Testing::setHomePage(const QString& address)
{
    g_homeOverride = address;
}

void WebBrowser::Testing::setSearchPage(const QString& address)
{
    g_searchOverride = address;
}

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
{
    // The profile is made first and goes last: every page on it must be
    // deleted before it (see the destructor).
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webView"));
    auto* page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        m_pending = false;
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_loading = false;
        m_pending = false;
        emit downloadComplete();
    });
    connect(page, &QWebEnginePage::urlChanged, this,
        [this](const QUrl& url) { emit navigateComplete(url.toString()); });
}

WebBrowser::~WebBrowser()
{
    delete m_view; // with its page, while the profile still exists
    m_view = nullptr;
}

void WebBrowser::requested()
{
    m_pending = true;
    m_pendingSince.start();
}

void WebBrowser::load(const QUrl& url)
{
    requested();
    emit navigationRequested(url);
    m_view->load(url);
}

void WebBrowser::navigate(const QString& text)
{
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    if (!url.isValid() || url.isEmpty())
        throw std::invalid_argument("The address is not valid.");
    load(url);
}

void WebBrowser::goBack()
{
    if (!m_view->history()->canGoBack())
        return;
    requested();
    m_view->back();
}

void WebBrowser::goForward()
{
    if (!m_view->history()->canGoForward())
        return;
    requested();
    m_view->forward();
}

void WebBrowser::goHome()
{
    load(homePage());
}

void WebBrowser::goSearch()
{
    load(searchPage());
}

void WebBrowser::stop()
{
    m_pending = false;
    m_view->stop();
}

void WebBrowser::refresh()
{
    if (m_view->url().isEmpty())
        return;
    requested();
    m_view->reload();
}

bool WebBrowser::busy() const
{
    if (m_loading || m_view->page()->isLoading())
        return true;
    return m_pending && m_pendingSince.elapsed() < PendingLimitMs;
}

QString WebBrowser::locationName() const
{
    const QString title = m_view->title();
    return title.isEmpty() ? locationURL() : title;
}

QString WebBrowser::locationURL() const
{
    return m_view->url().toString();
}
