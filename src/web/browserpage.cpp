#include "browserpage.h"

#include "platform/messagebox.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace {

const char* const PageBoxTitle = "Web page.";

// How many windows a page may have asked for that have not said where yet.
constexpr int MaxPendingWindows = 4;

// A window a page asked for. It shows nothing: the first address it is sent
// to opens in the browser window instead, and then it goes.
class NewWindowCatcher : public QWebEnginePage
{
    Q_OBJECT

public:
    NewWindowCatcher(QWebEngineProfile* profile, BrowserPage* opener)
        : QWebEnginePage(profile, opener)
        , m_opener(opener)
    {
        // One that is never sent anywhere goes all the same.
        QTimer::singleShot(10000, this, [this] { deleteLater(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
            return true;
        if (!m_sent) {
            m_sent = true;
            QTimer::singleShot(
                0, m_opener, [opener = m_opener, url] { emit opener->newWindowWanted(url); });
            deleteLater();
        }
        return false;
    }

private:
    BrowserPage* m_opener;
    bool m_sent = false;
};

Credentials::Handler g_credentialsHandler;

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QWidget* anchor)
    : QWebEnginePage(profile, anchor)
    , m_anchor(anchor)
{
    // Another program is only ever started after the user said yes (below).
    settings()->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this,
        [](QWebEnginePermission permission) { permission.deny(); });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
#endif
    connect(this, &QWebEnginePage::authenticationRequired, this,
        [this](
            const QUrl& url, QAuthenticator* authenticator) { authenticate(url, authenticator); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [this](const QUrl&, QAuthenticator* authenticator, const QString& proxyHost) {
            authenticate(QUrl(QStringLiteral("http://") + proxyHost), authenticator);
        });
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_boxesShown = 0;
        m_boxesStopped = false;
    });
}

BrowserPage::~BrowserPage() = default;

bool BrowserPage::isEngineDebugAddress(const QUrl& url)
{
    // The engine's debug pages: they crash, hang, kill or exhaust a process,
    // some of them the program's own.
    static const QStringList debugHosts {
        QStringLiteral("badcastcrash"),
        QStringLiteral("browser-ui-hang"),
        QStringLiteral("checkcrash"),
        QStringLiteral("crash"),
        QStringLiteral("crashdump"),
        QStringLiteral("delayeduihang"),
        QStringLiteral("gpuclean"),
        QStringLiteral("gpucrash"),
        QStringLiteral("gpuhang"),
        QStringLiteral("hang"),
        QStringLiteral("heapcorruptioncrash"),
        QStringLiteral("inducebrowsercrashforrealz"),
        QStringLiteral("inducebrowserdcheckforrealz"),
        QStringLiteral("inducebrowserheapcorruption"),
        QStringLiteral("kill"),
        QStringLiteral("memory-exhaust"),
        QStringLiteral("memory-pressure-critical"),
        QStringLiteral("memory-pressure-moderate"),
        QStringLiteral("quit"),
        QStringLiteral("restart"),
        QStringLiteral("shorthang"),
        QStringLiteral("webuijserror"),
    };
    QUrl target = url;
    // "view-source:" shows another address and is looked through.
    while (target.scheme().compare(QLatin1String("view-source"), Qt::CaseInsensitive) == 0)
        target = QUrl(target.path(QUrl::FullyEncoded));
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("chrome") && scheme != QLatin1String("about"))
        return false;
    QString host = target.host().toLower();
    if (host.isEmpty()) // "about:crash"
        host = target.path().section(u'/', 0, 0).toLower();
    return debugHosts.contains(host);
}

bool BrowserPage::isPageScheme(const QString& scheme)
{
    static const QStringList engineSchemes {
        QStringLiteral("http"),
        QStringLiteral("https"),
        QStringLiteral("about"),
        QStringLiteral("data"),
        QStringLiteral("blob"),
        QStringLiteral("file"),
        QStringLiteral("filesystem"),
        QStringLiteral("chrome"),
        QStringLiteral("chrome-error"),
        QStringLiteral("devtools"),
        QStringLiteral("view-source"),
        QStringLiteral("qrc"),
        QStringLiteral("javascript"),
        QStringLiteral("ws"),
        QStringLiteral("wss"),
    };
    return engineSchemes.contains(scheme.toLower());
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isEngineDebugAddress(url)) {
        emit notice(tr("This address is refused here: it would stop the program."));
        return false;
    }
    if (!isPageScheme(url.scheme())) {
        // Another program's address: only a click or a typed address may ask
        // for it, and the user says yes first.
        if (isMainFrame && (type == NavigationTypeLinkClicked || type == NavigationTypeTyped))
            QTimer::singleShot(0, this, [this, url] { askToOpenOutside(url); });
        return false;
    }
    return true;
}

void BrowserPage::askToOpenOutside(const QUrl& url)
{
    if (m_asking)
        return;
    m_asking = true;
    const QString text = QStringLiteral("Open this address with another program?\r\r")
        + url.toDisplayString().left(2000);
    const bool yes = MessageBox::askYesNo(window(), text);
    m_asking = false;
    if (yes)
        QDesktopServices::openUrl(url);
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    if (findChildren<NewWindowCatcher*>(Qt::FindDirectChildrenOnly).size() >= MaxPendingWindows)
        return nullptr;
    return new NewWindowCatcher(profile(), this);
}

void BrowserPage::cancelBox()
{
    if (m_box)
        m_box->reject();
}

bool BrowserPage::runBox(QDialog* box)
{
    // The box stays above the browser window and holds up its page, the
    // toolbar and the address bar; the window itself can still be closed, and
    // the program's other windows go on as before.
    m_box = box;
    box->setWindowModality(Qt::NonModal);
    QList<QPointer<QWidget>> heldUp;
    for (QWidget* child : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isEnabled()) {
            child->setEnabled(false);
            heldUp << child;
        }
    }
    QEventLoop wait;
    connect(box, &QDialog::finished, &wait, &QEventLoop::quit);
    connect(box, &QObject::destroyed, &wait, &QEventLoop::quit);
    box->show();
    box->raise();
    box->activateWindow();
    wait.exec();
    const bool accepted = m_box && m_box->result() == QDialog::Accepted;
    for (const QPointer<QWidget>& child : heldUp) {
        if (child)
            child->setEnabled(true);
    }
    if (m_box) {
        m_box->hide();
        m_box->deleteLater();
    }
    m_box = nullptr;
    emit boxDone();
    return accepted;
}

namespace {

QMessageBox* pageBox(QWidget* window, QMessageBox::Icon icon, const QString& text, int shown,
    QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, QLatin1String(PageBoxTitle), text, buttons, window);
    box->setObjectName(QStringLiteral("pageBox"));
    box->setTextFormat(Qt::PlainText);
    if (shown >= 2) {
        auto* stop = new QCheckBox(QObject::tr("&Stop this page from opening more boxes"), box);
        stop->setObjectName(QStringLiteral("chkStopBoxes"));
        box->setCheckBox(stop);
    }
    return box;
}

bool stopAsked(QMessageBox* box)
{
    return box->checkBox() != nullptr && box->checkBox()->isChecked();
}

} // namespace

void BrowserPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    if (!pageBoxAllowed())
        return;
    ++m_boxesShown;
    QMessageBox* box
        = pageBox(window(), QMessageBox::Information, msg, m_boxesShown, QMessageBox::Ok);
    QPointer<QMessageBox> guard(box);
    runBox(box);
    if (guard && stopAsked(guard))
        m_boxesStopped = true;
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    if (!pageBoxAllowed())
        return false;
    ++m_boxesShown;
    QMessageBox* box = pageBox(
        window(), QMessageBox::Question, msg, m_boxesShown, QMessageBox::Ok | QMessageBox::Cancel);
    QPointer<QMessageBox> guard(box);
    connect(box, &QMessageBox::buttonClicked, box, [box](QAbstractButton* button) {
        box->done(
            box->standardButton(button) == QMessageBox::Ok ? QDialog::Accepted : QDialog::Rejected);
    });
    const bool accepted = runBox(box);
    if (guard && stopAsked(guard))
        m_boxesStopped = true;
    return accepted;
}

bool BrowserPage::javaScriptPrompt(
    const QUrl&, const QString& msg, const QString& defaultValue, QString* result)
{
    if (!pageBoxAllowed())
        return false;
    ++m_boxesShown;
    auto* box = new QDialog(window());
    box->setObjectName(QStringLiteral("pageBox"));
    box->setWindowTitle(QLatin1String(PageBoxTitle));
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(msg, box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* answer = new QLineEdit(defaultValue, box);
    answer->setObjectName(QStringLiteral("txtAnswer"));
    layout->addWidget(answer);
    QCheckBox* stop = nullptr;
    if (m_boxesShown >= 2) {
        stop = new QCheckBox(tr("&Stop this page from opening more boxes"), box);
        stop->setObjectName(QStringLiteral("chkStopBoxes"));
        layout->addWidget(stop);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    layout->addWidget(buttons);
    QPointer<QLineEdit> answerGuard(answer);
    QPointer<QCheckBox> stopGuard(stop);
    const bool accepted = runBox(box);
    if (accepted && answerGuard)
        *result = answerGuard->text();
    if (stopGuard && stopGuard->isChecked())
        m_boxesStopped = true;
    return accepted;
}

void BrowserPage::authenticate(const QUrl& url, QAuthenticator* authenticator)
{
    const QString site
        = url.port() > 0 ? url.host() + u':' + QString::number(url.port()) : url.host();
    Credentials::Answer answer;
    if (m_box.isNull())
        answer = Credentials::ask(window(), site, [this](QDialog* box) { return runBox(box); });
    if (!answer.given) {
        *authenticator = QAuthenticator(); // cancels the request
        return;
    }
    authenticator->setUser(answer.user);
    authenticator->setPassword(answer.password);
}

namespace Credentials {

void setHandler(Handler handler)
{
    g_credentialsHandler = std::move(handler);
}

Answer ask(QWidget* parent, const QString& site, const std::function<bool(QDialog*)>& run)
{
    if (g_credentialsHandler)
        return g_credentialsHandler(site);

    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("dlgCredentials"));
    box->setWindowTitle(QObject::tr("Sign in."));
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(QObject::tr("%1 asks for a name and password.").arg(site), box);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    auto* user = new QLineEdit(box);
    user->setObjectName(QStringLiteral("txtUser"));
    auto* password = new QLineEdit(box);
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QObject::tr("&Name:"), user);
    form->addRow(QObject::tr("&Password:"), password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    layout->addWidget(buttons);

    QPointer<QLineEdit> userGuard(user), passwordGuard(password);
    Answer answer;
    if (run(box) && userGuard && passwordGuard) {
        answer.given = true;
        answer.user = userGuard->text();
        answer.password = passwordGuard->text();
    }
    return answer;
}

} // namespace Credentials

#include "browserpage.moc"
