#include "browserpage.h"

#include "addressdisplay.h"
#include "platform/messagebox.h"
#include "platform/urlopener.h"
#include "platform/windowplacement.h"

#include <QAccessible>
#include <QAuthenticator>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

#include <algorithm>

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
}

BrowserPage::~BrowserPage() = default;

namespace {

// The host the engine reads from an address of one of its own schemes. It
// takes "chrome:x", "chrome:/x", "chrome:///x" and "chrome:\\x" all as
// "chrome://x/", undoes %-escapes in the host and ignores case, a name and
// password before it and a trailing dot.
QString engineHost(const QUrl& url)
{
    QString rest = url.toString(QUrl::RemoveScheme | QUrl::FullyEncoded);
    rest.replace(QLatin1String("%5C"), QLatin1String("\\"), Qt::CaseInsensitive);
    qsizetype start = 0;
    while (start < rest.size() && (rest.at(start) == u'/' || rest.at(start) == u'\\'))
        ++start;
    qsizetype end = start;
    while (end < rest.size() && !QStringView(u"/\\?#").contains(rest.at(end)))
        ++end;
    QString host = rest.mid(start, end - start);
    host = host.mid(host.lastIndexOf(u'@') + 1);
    host = host.left(host.indexOf(u':')); // a port
    host = QUrl::fromPercentEncoding(host.toLatin1()).toLower();
    while (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

} // namespace

bool BrowserPage::isEngineDebugAddress(const QUrl& url)
{
    // The engine's debug pages: they crash, hang, kill or exhaust a process,
    // some of them the program's own (its interface thread included), or
    // change the engine's state for the whole program.
    static const QStringList debugHosts {
        QStringLiteral("badcastcrash"),
        QStringLiteral("browser-ui-hang"),
        QStringLiteral("cfi-violation-crash"),
        QStringLiteral("checkcrash"),
        QStringLiteral("crash"),
        QStringLiteral("crashdump"),
        QStringLiteral("delayeduihang"),
        QStringLiteral("delayeduithreadhang"),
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
        QStringLiteral("uithreadhang"),
        QStringLiteral("webuijserror"),
    };
    QUrl target = url;
    // "view-source:" shows another address and is looked through.
    while (target.scheme().compare(QLatin1String("view-source"), Qt::CaseInsensitive) == 0)
        target = QUrl(target.toString(QUrl::RemoveScheme | QUrl::FullyEncoded));
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("chrome") && scheme != QLatin1String("about"))
        return false;
    return debugHosts.contains(engineHost(target));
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
    if (!url.isValid()) {
        // Nothing that another program could be given.
        emit notice(tr("This address cannot be opened: it is not valid."));
        return;
    }
    m_asking = true;
    // The address as it goes out, every character that could hide or reorder
    // the rest shown as its code; a long one is cut, and says so.
    constexpr int Shown = 2000;
    const QString address = AddressDisplay::escaped(AddressDisplay::address(url));
    QString text = QStringLiteral("Open this address with another program?\r\r");
    if (address.size() > Shown) {
        text += address.left(Shown) + QChar(0x2026) + QStringLiteral("\r\r")
            + tr("(The address is cut: only the first %1 of its %2 characters are shown.)")
                  .arg(Shown)
                  .arg(address.size());
    } else {
        text += address;
    }
    const bool yes = MessageBox::show(window(), text, QStringLiteral("* QUESTION *"),
                         MessageBox::Icon::Question, MessageBox::Buttons::YesNoDefaultNo)
        == MessageBox::Answer::Yes;
    m_asking = false;
    if (yes)
        UrlOpener::open(url);
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    if (m_pendingWindows >= MaxPendingWindows)
        return nullptr;
    auto* catcher = new NewWindowCatcher(profile(), this);
    ++m_pendingWindows;
    connect(catcher, &QObject::destroyed, this, [this] { --m_pendingWindows; });
    return catcher;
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
    // The window is the anchor's, not this page's: its parts are what it holds.
    for (QWidget* child : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isEnabled()) {
            child->setEnabled(false);
            heldUp << child;
        }
    }
    QEventLoop wait;
    connect(box, &QDialog::finished, &wait, &QEventLoop::quit);
    connect(box, &QObject::destroyed, &wait, &QEventLoop::quit);
    WindowPlacement::bringForward(box);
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

// A box of the page: its text in a frame that scrolls once the box would
// grow past the screen, an answer line for a prompt, the offer to stop more
// boxes from the second box of a site on, and its buttons.
struct PageBox {
    QDialog* dialog = nullptr;
    QLineEdit* answer = nullptr;
    QLabel* answerCut = nullptr; // says that the suggested answer was cut
    QCheckBox* stop = nullptr;
};

PageBox makePageBox(QWidget* window, const QString& title, QStyle::StandardPixmap icon,
    const QString& text, bool offerStop)
{
    PageBox made;
    auto* box = new QDialog(window);
    made.dialog = box;
    box->setObjectName(QStringLiteral("pageBox"));
    box->setWindowTitle(title);
    auto* layout = new QVBoxLayout(box);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(box);
    const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    picture->setPixmap(box->style()->standardIcon(icon, nullptr, box).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("lblText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroller = new QScrollArea(box);
    scroller->setObjectName(QStringLiteral("scrText"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(label);
    row->addWidget(scroller, 1);
    layout->addLayout(row);

    // The text takes what it needs, but no more than leaves the whole box on
    // the screen; beyond that it scrolls.
    const QRect screen = window->screen()->availableGeometry();
    const int width = std::min(label->sizeHint().width(), std::max(200, screen.width() / 2));
    const int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const int height = label->heightForWidth(width);
    const int room = std::max(80, screen.height() * 2 / 3 - 120);
    scroller->setMinimumSize(width + bar, std::min(height, room) + 2);
    scroller->setMaximumHeight(std::min(height, room) + 2);

    if (offerStop) {
        made.stop = new QCheckBox(QObject::tr("&Stop this page from opening more boxes"), box);
        made.stop->setObjectName(QStringLiteral("chkStopBoxes"));
    }
    return made;
}

void finishPageBox(PageBox& made, QDialogButtonBox::StandardButtons buttons)
{
    auto* layout = static_cast<QVBoxLayout*>(made.dialog->layout());
    if (made.answer != nullptr)
        layout->addWidget(made.answer);
    if (made.answerCut != nullptr)
        layout->addWidget(made.answerCut);
    if (made.stop != nullptr)
        layout->addWidget(made.stop);
    auto* row = new QDialogButtonBox(buttons, made.dialog);
    QObject::connect(row, &QDialogButtonBox::accepted, made.dialog, &QDialog::accept);
    QObject::connect(row, &QDialogButtonBox::rejected, made.dialog, &QDialog::reject);
    layout->addWidget(row);
    const QRect screen = made.dialog->parentWidget()->screen()->availableGeometry();
    made.dialog->setMaximumSize(screen.size());
}

// Sites are told apart by scheme, host and port.
QString siteOf(const QUrl& origin)
{
    return origin
        .adjusted(
            QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

} // namespace

QString BrowserPage::boxTitle(const QUrl& securityOrigin) const
{
    // A frame of another site names that site.
    if (securityOrigin.isEmpty() || siteOf(securityOrigin) == siteOf(url()))
        return QLatin1String(PageBoxTitle);
    return tr("Web page from %1.").arg(AddressDisplay::site(securityOrigin));
}

bool BrowserPage::pageBoxAllowed(const QUrl& securityOrigin) const
{
    return m_box.isNull() && !m_stoppedSites.contains(siteOf(securityOrigin));
}

int BrowserPage::countBox(const QUrl& securityOrigin)
{
    return ++m_boxesShown[siteOf(securityOrigin)];
}

void BrowserPage::noteStop(const QUrl& securityOrigin, QCheckBox* stop)
{
    if (stop != nullptr && stop->isChecked())
        m_stoppedSites.insert(siteOf(securityOrigin));
}

namespace {

// The first `length` characters of the text, never half of one.
QString cutAt(const QString& text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

bool BrowserPage::runPageBox(const QUrl& securityOrigin, QStyle::StandardPixmap icon,
    const QString& msg, QDialogButtonBox::StandardButtons buttons, const QString* defaultValue,
    QString* result)
{
    const int shown = countBox(securityOrigin);
    // A page's text is held in the box as far as a reader reads it, and the
    // box says when it is cut.
    QString text = msg;
    if (msg.size() > MaxBoxText) {
        text = cutAt(msg, MaxBoxText) + QChar(0x2026) + QStringLiteral("\n\n")
            + tr("(The text is cut: only the first %1 of its %2 characters are shown.)")
                  .arg(MaxBoxText)
                  .arg(msg.size());
    }
    PageBox made = makePageBox(window(), boxTitle(securityOrigin), icon, text, shown >= 2);
    if (defaultValue != nullptr) {
        made.answer = new QLineEdit(cutAt(*defaultValue, MaxAnswerText), made.dialog);
        made.answer->setObjectName(QStringLiteral("txtAnswer"));
        if (defaultValue->size() > MaxAnswerText) {
            made.answerCut = new QLabel(
                tr("(The suggested answer is cut: only the first %1 of its %2 characters are "
                   "kept.)")
                    .arg(MaxAnswerText)
                    .arg(defaultValue->size()),
                made.dialog);
            made.answerCut->setObjectName(QStringLiteral("lblAnswerCut"));
            made.answerCut->setTextFormat(Qt::PlainText);
            made.answerCut->setWordWrap(true);
        }
    }
    finishPageBox(made, buttons);
    // Told to a screen reader as a message box is: an alert, with its text.
    made.dialog->setAccessibleDescription(msg.left(1000));
    QTimer::singleShot(0, made.dialog, [dialog = made.dialog] {
        QAccessibleEvent alert(dialog, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    });
    QPointer<QLineEdit> answer(made.answer);
    QPointer<QCheckBox> stop(made.stop);
    const bool accepted = runBox(made.dialog);
    if (accepted && answer && result != nullptr)
        *result = answer->text();
    noteStop(securityOrigin, stop);
    return accepted;
}

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    if (pageBoxAllowed(securityOrigin))
        runPageBox(securityOrigin, QStyle::SP_MessageBoxInformation, msg, QDialogButtonBox::Ok,
            nullptr, nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    return pageBoxAllowed(securityOrigin)
        && runPageBox(securityOrigin, QStyle::SP_MessageBoxQuestion, msg,
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel, nullptr, nullptr);
}

bool BrowserPage::javaScriptPrompt(
    const QUrl& securityOrigin, const QString& msg, const QString& defaultValue, QString* result)
{
    return pageBoxAllowed(securityOrigin)
        && runPageBox(securityOrigin, QStyle::SP_MessageBoxQuestion, msg,
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &defaultValue, result);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    emit notice(tr("This program gives no files to web pages: none was chosen."));
    return {};
}

void BrowserPage::authenticate(const QUrl& url, QAuthenticator* authenticator)
{
    // A site that asks again after each Cancel may be stopped from asking,
    // from its second time on, as a page is from opening boxes.
    const QString key = siteOf(url);
    Credentials::Answer answer;
    if (m_box.isNull() && !m_stoppedSites.contains(key)) {
        const bool offerStop = ++m_boxesShown[key] >= 2;
        answer = Credentials::ask(window(), AddressDisplay::site(url), offerStop,
            [this](QDialog* box) { return runBox(box); });
        if (answer.stop)
            m_stoppedSites.insert(key);
    }
    if (!answer.given) {
        *authenticator = QAuthenticator(); // cancels the request
        return;
    }
    authenticator->setUser(answer.user);
    authenticator->setPassword(answer.password);
}

namespace {

Credentials::Answer askInBox(
    QWidget* parent, const QString& site, bool offerStop, const std::function<bool(QDialog*)>& run)
{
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
    QCheckBox* stop = nullptr;
    if (offerStop) {
        stop = new QCheckBox(QObject::tr("&Stop this page from opening more boxes"), box);
        stop->setObjectName(QStringLiteral("chkStopBoxes"));
        layout->addWidget(stop);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    layout->addWidget(buttons);

    QPointer<QLineEdit> userGuard(user), passwordGuard(password);
    QPointer<QCheckBox> stopGuard(stop);
    Credentials::Answer answer;
    const bool accepted = run(box);
    answer.stop = stopGuard && stopGuard->isChecked();
    if (accepted && userGuard && passwordGuard) {
        answer.given = true;
        answer.user = userGuard->text();
        answer.password = passwordGuard->text();
    }
    return answer;
}

} // namespace

Seam<Credentials::Answer(QWidget*, const QString&, bool, const std::function<bool(QDialog*)>&)>
    Credentials::ask { askInBox };

#include "browserpage.moc"
