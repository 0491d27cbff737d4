#include <QImage>
#include <QOpenGLContext>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "loopbackserver.h"
#include "platform/sharedglcontext.h"
#include "shell/frmmain.h"
#include "support/colourshare.h"
#include "support/emptyfolders.h"
#include "support/findchild.h"
#include "support/mappedlibraries.h"
#include "support/testmain.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"

// The browser on a real display: a run loads no OpenGL until its first link
// command; after it the browser draws the page on screen, and a run that drew
// a page leaves nothing in the user's folders.
class TestWebDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startLoadsNoOpenGl();
    void firstLinkDrawsThePage();
    void drawnPageLeavesNoFiles();
};

namespace {

constexpr int Wait = 30000;

// The colour that fills the page.
const QColor PageColour(32, 160, 96);
const QString PageTitle = QStringLiteral("Coloured page");

// The share of the view's pixels on screen that have the page's colour.
double pageColourShare(QWidget* browser)
{
    auto* view = namedChild<QWidget>(*browser, QStringLiteral("webView"));
    const QPoint at = view->mapTo(browser, QPoint(0, 0));
    const QImage shot
        = browser->screen()
              ->grabWindow(browser->winId(), at.x(), at.y(), view->width(), view->height())
              .toImage();
    return colourShare(shot, PageColour, 2);
}

// The native windows a widget of this name was given, in order.
class NativeWindows : public QObject
{
public:
    explicit NativeWindows(const QString& name)
        : m_name(name)
    {
        qApp->installEventFilter(this);
    }
    ~NativeWindows() override { qApp->removeEventFilter(this); }

    QList<WId> ids;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched->objectName() == m_name) {
            const WId id = static_cast<QWidget*>(watched)->internalWinId();
            if (id != 0 && !ids.contains(id))
                ids << id;
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace

void TestWebDesktop::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a real X display (the desktop lane)");
}

void TestWebDesktop::startLoadsNoOpenGl()
{
    if (!SharedGlContext::madeLate())
        QSKIP("this build asks for the shared OpenGL context at start");
    frmmain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(QOpenGLContext::globalShareContext() == nullptr, "a shared OpenGL context exists");
    QCOMPARE(mappedGlDriver(), QStringList());
}

void TestWebDesktop::firstLinkDrawsThePage()
{
    LoopbackServer server;
    server.addPage(QStringLiteral("/ruvud649.html"), PageTitle,
        QStringLiteral("<style>html, body { margin: 0; height: 100%; background: rgb(%1, %2, %3); "
                       "}</style>")
            .arg(PageColour.red())
            .arg(PageColour.green())
            .arg(PageColour.blue()));
    Web::Testing::setSiteHost(Web::Site::Results, server.host());
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));

    frmmain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    NativeWindows made(QStringLiteral("frmBrowser"));
    Web::imglotto649_Click();
    QWidget* browser = BrowserLoader::window();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), PageTitle, Wait);
    // One native window for the whole first load: the window manager sees it
    // made once, not made, ended and made again.
    QCOMPARE(made.ids.size(), 1);

    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    QVERIFY2(shared != nullptr && shared->isValid(), "no valid shared OpenGL context");
    // Loaded is not enough: the page must reach the screen.
    QTRY_VERIFY2_WITH_TIMEOUT(pageColourShare(browser) > 0.9,
        qPrintable(QStringLiteral("the page's colour covers %1 of the view")
                       .arg(pageColourShare(browser))),
        Wait);

    delete browser;
    Web::Testing::resetSiteHosts();
    BrowserLoader::Testing::setModulePath(QString());
}

void TestWebDesktop::drawnPageLeavesNoFiles()
{
    if (qEnvironmentVariableIsSet("RUVUD_WEBDESKTOP_CHILD"))
        QSKIP("the child run draws the page only");

    // What the system's libraries may keep, with the reason.
    const QString fontconfig = QStringLiteral("cache/fontconfig");

    const EmptyFolders folders;
    QVERIFY(folders.isValid());
    QProcessEnvironment env = folders.environment();
    env.insert(QStringLiteral("RUVUD_WEBDESKTOP_CHILD"), QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("firstLinkDrawsThePage") });
    QVERIFY2(child.waitForStarted(5000), qPrintable(child.errorString()));
    const bool ended = child.waitForFinished(90000);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    const bool passed
        = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!passed)
        qInfo().noquote() << "what the child run printed:\n"
                + QString::fromLocal8Bit(child.readAll());
    QVERIFY2(passed, "the child run that draws a page failed; its output is above");

    QStringList unexpected;
    for (const QString& relative : folders.leftovers()) {
        if (relative != fontconfig && !relative.startsWith(fontconfig + u'/'))
            unexpected << relative;
    }
    QVERIFY2(unexpected.isEmpty(),
        qPrintable(QStringLiteral("the run left: ") + unexpected.join(QStringLiteral(", "))));
}

RUVUD_TEST_MAIN(TestWebDesktop)
#include "tst_webdesktop.moc"
