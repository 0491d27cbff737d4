#include "webbrowser.h"

#include "addressdisplay.h"
#include "browserpage.h"
#include "enginefolders.h"

#include <QChildEvent>
#include <QColorDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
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
    // The engine makes folders for a profile even when it keeps nothing in
    // them: they go to a private folder of the run, which goes at its end.
    m_profileFolder = EngineFolders::profileFolder();
    if (!m_profileFolder.isEmpty()) {
        m_profile->setPersistentStoragePath(m_profileFolder + QStringLiteral("/storage"));
        m_profile->setCachePath(m_profileFolder + QStringLiteral("/cache"));
    }
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webView"));
    m_page = new BrowserPage(m_profile, this);
    m_page->setParent(m_view);
    m_view->setPage(m_page);
    // The engine makes a page's colour chooser as a child of the view.
    m_view->installEventFilter(this);

    // The notice above the page is made when there is first something to say.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_view);

    m_requestGuard = new QTimer(this);
    m_requestGuard->setSingleShot(true);
    m_requestGuard->setInterval(RequestStartMs);
    connect(m_requestGuard, &QTimer::timeout, this, [this] {
        if (m_page->boxOpen()) // the page asks first (before it is left)
            m_requestGuard->start();
        else
            m_pending = false;
    });
    // A change of address is reported at once; more changes within the same
    // frame are reported together at its end, as the latest address.
    m_addressChange = new QTimer(this);
    m_addressChange->setSingleShot(true);
    m_addressChange->setInterval(16);
    connect(m_addressChange, &QTimer::timeout, this, [this] {
        if (m_addressChanged) {
            m_addressChanged = false;
            m_addressChange->start();
            emit navigateComplete(locationURL());
        }
    });

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        m_pending = false;
        m_requestGuard->stop();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_loading = false;
        m_pending = false;
        m_requestGuard->stop();
        emit downloadComplete();
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] {
        // A new address without a load: a step within the same page.
        m_pending = false;
        m_requestGuard->stop();
        if (m_addressChange->isActive()) {
            m_addressChanged = true;
            return;
        }
        m_addressChange->start();
        emit navigateComplete(locationURL());
    });
    connect(m_page, &BrowserPage::notice, this, &WebBrowser::showNotice);
    connect(m_page, &BrowserPage::boxDone, this, &WebBrowser::boxDone);
    connect(m_page, &BrowserPage::newWindowWanted, this, [this](const QUrl& url) { load(url); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status == QWebEnginePage::NormalTerminationStatus)
                return;
            m_pageGone = true;
            m_loading = false;
            m_pending = false;
            showNotice(tr("The page stopped working. Click Refresh to load it again."));
            emit downloadComplete();
        });
    // The program saves nothing, downloads included.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
        [this](QWebEngineDownloadRequest* download) {
            download->cancel();
            showNotice(tr("This program does not save files: the download was not saved."));
        });
}

WebBrowser::~WebBrowser()
{
    delete m_view; // with its page, while the profile still exists
    m_view = nullptr;
    delete m_profile;
    m_profile = nullptr;
    EngineFolders::removeProfileFolder(m_profileFolder);
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        // A chooser made as a Qt window is polished before it shows; one the
        // desktop draws itself never is, and is found once it is open.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* chooser
                = qobject_cast<QColorDialog*>(static_cast<QChildEvent*>(event)->child()))
                refuseColourChooser(chooser);
        } else if (event->type() == QEvent::ChildAdded) {
            QTimer::singleShot(0, this, [this] {
                for (auto* chooser :
                    m_view->findChildren<QColorDialog*>(Qt::FindDirectChildrenOnly))
                    refuseColourChooser(chooser);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WebBrowser::refuseColourChooser(QColorDialog* chooser)
{
    if (chooser->property("refused").toBool())
        return;
    chooser->setProperty("refused", true);
    chooser->setAttribute(Qt::WA_DontShowOnScreen);
    chooser->setWindowModality(Qt::NonModal);
    // The engine's own connection answers the page and deletes the chooser.
    QTimer::singleShot(0, chooser, [chooser] { chooser->reject(); });
    showNotice(tr("This program offers no colour chooser to web pages."));
}

void WebBrowser::showNotice(const QString& text)
{
    if (m_notice == nullptr) {
        if (text.isEmpty())
            return;
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("lblNotice"));
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setWordWrap(true);
        m_notice->setMargin(4);
        m_notice->setAutoFillBackground(true);
        QPalette colours = m_notice->palette();
        colours.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
        colours.setColor(QPalette::WindowText, Qt::black);
        m_notice->setPalette(colours);
        m_layout->insertWidget(0, m_notice);
    }
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

QString WebBrowser::notice() const
{
    return m_notice != nullptr && m_notice->isVisible() ? m_notice->text() : QString();
}

void WebBrowser::requested()
{
    // A change still to be reported is the page being left: it would put
    // that page back on top of the list.
    m_addressChanged = false;
    showNotice(QString());
    m_pending = true;
    m_requestGuard->start();
}

namespace {

// Addresses the engine handles within the current page, with no load: a
// script, and another place of the same document.
bool loadsNothing(const QUrl& url, const QUrl& current)
{
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0)
        return true;
    return url.hasFragment() && !current.isEmpty()
        && url.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment);
}

} // namespace

void WebBrowser::load(const QUrl& url)
{
    // Whatever asks (a page's new window included), the engine never gets
    // one of its debug addresses.
    if (BrowserPage::isEngineDebugAddress(url)) {
        showNotice(tr("This address is refused here: it would stop the program."));
        return;
    }
    if (loadsNothing(url, m_view->url()))
        showNotice(QString());
    else
        requested();
    emit navigationRequested(url);
    m_view->load(url);
}

WebBrowser::Navigation WebBrowser::navigate(const QString& text)
{
    if (text.size() > MaxAddressLength) {
        showNotice(tr("This address is too long to open."));
        return Navigation::refused();
    }
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    if (!url.isValid() || url.isEmpty())
        return Navigation::failed(tr("The address is not valid."));
    // The engine takes the address encoded and drops a longer one unseen.
    if (url.toEncoded().size() > MaxAddressLength) {
        showNotice(tr("This address is too long to open."));
        return Navigation::refused();
    }
    if (BrowserPage::isEngineDebugAddress(url)) {
        showNotice(tr("This address is refused here: it would stop the program."));
        return Navigation::refused();
    }
    load(url);
    return Navigation::requested();
}

// A step in the history within one page shows as a new address and nothing
// else; a step to an entry of the same address shows nothing at all, so only
// the load it may start counts as busy.
void WebBrowser::goBack()
{
    stepInHistory(Step::Back);
}

void WebBrowser::goForward()
{
    stepInHistory(Step::Forward);
}

void WebBrowser::stepInHistory(Step step)
{
    QWebEngineHistory* history = m_view->history();
    const bool back = step == Step::Back;
    if (back ? !history->canGoBack() : !history->canGoForward())
        return;
    const QUrl to = (back ? history->backItem() : history->forwardItem()).url();
    if (to == m_view->url())
        showNotice(QString());
    else
        requested();
    if (back)
        m_view->back();
    else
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
    if (m_pageGone) {
        m_pageGone = false;
        load(m_view->url());
        return;
    }
    requested();
    m_view->reload();
}

bool WebBrowser::busy() const
{
    return m_loading || m_pending;
}

QString WebBrowser::locationName() const
{
    const QString title = m_view->title();
    return title.isEmpty() ? shownAddress(locationURL()) : title;
}

QString WebBrowser::shownAddress(const QString& address)
{
    if (address.size() <= MaxShownAddressLength)
        return address;
    qsizetype kept = MaxShownAddressLength - 1;
    if (address.at(kept - 1).isHighSurrogate())
        --kept; // never half a character
    return address.left(kept) + QChar(0x2026);
}

QString WebBrowser::locationURL() const
{
    return displayAddress(m_view->url());
}

QString WebBrowser::displayAddress(const QUrl& url)
{
    return AddressDisplay::address(url);
}
