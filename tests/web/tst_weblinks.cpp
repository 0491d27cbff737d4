/*
 * Drives the real main window with simulated clicks and checks which page each link control opens
 * in the built-in browser. A click puts the link's address in Ruvud::gStartURL, and BrowserLoader
 * then supplies the window whose address box and title are examined. The tests that load pages
 * point the site hosts at a loopback server and wait for titles such as "Page /lottario.html". One
 * main window and one server live through the whole run, while hosts, module path and message
 * recorder are set afresh around each test. The order of tests matters, because two of them need a
 * process with no web engine mapped.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "loopbackserver.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/clickablelabel.h"
#include "platform/product.h"
#include "platform/ruvud.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/mappedlibraries.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"

namespace {

// Milliseconds for the QTRY macros. It is a ceiling and not a delay: a wait ends as soon as its
// condition holds.
constexpr int Wait = 20000;

// The shared objects of the web engine mapped into this process.
QStringList mappedWebEngine()
{
    // Matching the prefix makes the check independent of the rest of the library's name and of its
    // version suffix. An empty list means that no such library is mapped.
    return mappedLibraries(
        [](const QByteArray& name) { return name.startsWith("libQt6WebEngine"); });
}

// The program's main window, driven as a user drives it: a control on a
// game panel is clicked after its panel has been opened from the game menu.
struct MainWindow {
    explicit MainWindow(frmmain& shown)
        : window(shown)
    {
    }

    // Only a reference, so the main window must outlive this object; cleanupTestCase() drops them
    // in that order.
    frmmain& window;
    // Finds the panel that is the widget or contains it, and opens it by way of the menu unless it
    // is visible already. A widget outside the panels runs through the loop with no effect. For
    // cmdgenerate_4, in panel 4, it goes back to the menu and clicks imgpic_3.
    void showPanelOf(QWidget* widget)
    {
        for (int panel = 0; panel < frmmain::PanelCount; ++panel) {
            QFrame* frame = window.fraMenu(panel);
            if (frame != widget && !frame->isAncestorOf(widget))
                continue;
            if (frame->isVisible())
                return;
            // Starts from the menu whatever panel was open before. For a widget in panel 0 this
            // step alone is enough.
            window.cmdback_Click(0);
            if (panel == 6) {
                // Custom cannot be opened from the menu; show its panel as it is.
                window.fraMenu(0)->hide();
                frame->show();
            } else if (panel > 0) {
                // Menu pictures count from 0 and game panels from 1, hence the one less: panel 1
                // is opened by imgpic_0.
                auto* picture = namedChild<ClickableLabel>(
                    window, QStringLiteral("imgpic_%1").arg(panel - 1));
                QTest::mouseClick(picture, Qt::LeftButton);
            }
            QVERIFY(frame->isVisible());
            return;
        }
    }
    // Looks for an action of that name first, since a menu command is triggered directly and needs
    // no panel. Other names must belong to a widget, which is brought into view and then gets a
    // real mouse click.
    void click(const char* name)
    {
        if (auto* action = window.findChild<QAction*>(QLatin1String(name))) {
            action->trigger();
            return;
        }
        QWidget* widget = window.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(widget, name);
        showPanelOf(widget);
        // A failed QVERIFY in showPanelOf() returns from that function only, so visibility is
        // checked again before the click.
        QVERIFY2(widget->isVisible(), name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. missingModuleIsReported() and
// noWebEngineBeforeFirstLink() must therefore stay above the tests that open pages, as both assert
// that nothing of the web engine is mapped yet.
class TestWebLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void builtInAddresses_data();
    void builtInAddresses();
    void missingModuleIsReported();
    void noWebEngineBeforeFirstLink();
    void linkOpensItsPage_data();
    void linkOpensItsPage();
    void linkWhileOpenGoesToItsPage();
    void otherPicturesOpenNothing();

private:
    // Asks the loader each time, because the window changes during a test: null before a link and
    // after a close, and a different one after reopening.
    static QWidget* browser() { return BrowserLoader::window(); }
    // Dereferences browser(), so call it only while a browser window is open.
    static QComboBox* addressBox() { return namedChild<QComboBox>(*browser(), "cboAddress"); }
    void closeBrowser();

    // Owned by this test object through its QObject parent.
    LoopbackServer* m_server = nullptr;
    ShownMainWindow m_window;
    // A pointer because it wraps a window that exists only after m_window.open() has succeeded.
    std::unique_ptr<MainWindow> m_main;
    BeepRecorder m_beeps;
    // Made anew for each test, so that counts start at zero.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// If a check fails here, Qt Test runs none of the tests, so they may rely on the server and the
// window being there.
void TestWebLinks::initTestCase()
{
    m_server = new LoopbackServer(this);
    QVERIFY(m_server->isListening());
    QVERIFY(m_window.open());
    m_main = std::make_unique<MainWindow>(*m_window);
}

// Runs before each test function and each data row. Clearing the address lets
// otherPicturesOpenNothing() take an empty one as proof that no link ran, and setting the module
// path undoes the bad paths of missingModuleIsReported().
void TestWebLinks::init()
{
    Ruvud::gStartURL.clear();
    Web::Testing::resetSiteHosts();
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

// Also runs after a failed test, so a row that stopped early leaves no browser window to the next.
// The window is closed while the message recorder still exists.
void TestWebLinks::cleanup()
{
    closeBrowser();
    m_boxes.reset();
    Web::Testing::resetSiteHosts();
    BrowserLoader::Testing::setModulePath(QString());
}

void TestWebLinks::cleanupTestCase()
{
    // Goes first, as it holds a reference to the window closed next.
    m_main.reset();
    m_window.close();
}

// Closes the window if there is one and waits until it is destroyed; with none open it only
// confirms that.
void TestWebLinks::closeBrowser()
{
    // close() can return before the widget is deleted. The QPointer turns null on deletion, which
    // is what the wait below looks for.
    if (QPointer<QWidget> window = browser()) {
        window->close();
        QTRY_VERIFY(window.isNull()); // closing unloads it
    }
    QVERIFY(browser() == nullptr);
}

// Each row's tag is also the object name of the control that triggers the link; builtInAddresses()
// compares the two.
void TestWebLinks::builtInAddresses_data()
{
    QTest::addColumn<Web::LinkId>("id");
    QTest::addColumn<QString>("address");
    // The hosts are the build's (RUVUD_*_SITE_HOST), the paths the link table's.
    const QString results = QStringLiteral("http://") + Product::resultsSiteHost();
    const QString statistics = QStringLiteral("http://") + Product::statisticsSiteHost();
    const QString zodiac = QStringLiteral("http://") + Product::zodiacSiteHost();
    const QString info = QStringLiteral("http://") + Product::lotteryInfoSiteHost();
    QTest::newRow("imglotto649") << Web::LinkId::Ruvud649 << results + "/ruvud649.html";
    QTest::newRow("imgpick3") << Web::LinkId::Pick3 << results + "/ontpick3.html";
    QTest::newRow("imgontario49") << Web::LinkId::Ontario49 << results + "/ontario49.html";
    QTest::newRow("imgsuper7") << Web::LinkId::Super7 << results + "/super7.html";
    QTest::newRow("imglottario") << Web::LinkId::Lottario << results + "/lottario.html";
    QTest::newRow("mnuInternetResult") << Web::LinkId::InternetResult << results;
    QTest::newRow("mnuFileInternetEverWon")
        << Web::LinkId::InternetEverWon << statistics + "/everwon.html-ssi";
    QTest::newRow("mnuFileInternetAnalysis")
        << Web::LinkId::InternetAnalysis << statistics + "/stat_analysis.html-ssi";
    QTest::newRow("mnuFileInternetZodiac") << Web::LinkId::InternetZodiac << zodiac + "/zodiac.htm";
    QTest::newRow("mnuFileCndInfo") << Web::LinkId::CndInfo << info;
}

// Checks the table against the built-in hosts, with no page loaded.
void TestWebLinks::builtInAddresses()
{
    QFETCH(Web::LinkId, id);
    QFETCH(QString, address);
    QCOMPARE(Web::addressOf(id), address);
    // The row of a link is the one its trigger names.
    QCOMPARE(Web::link(id).id, id);
    // A window of its own that is not shown: only its controls are looked up.
    const frmmain window;
    const Web::LinkTrigger& trigger = Web::link(id).trigger;
    // A trigger is either a game, standing for the logo on that game's panel, or a main menu
    // entry. The cast gives both branches the common type QObject.
    const QObject* control = std::holds_alternative<GameId>(trigger)
        ? static_cast<const QObject*>(window.panel(std::get<GameId>(trigger)).logo)
        : window.menuItem(std::get<MainMenu>(trigger));
    QCOMPARE(control->objectName(), QLatin1String(QTest::currentDataTag()));
    QVERIFY(!Web::ResultsSiteHost().contains('/'));
    // Matches the ten data rows, so a link added to the table fails here until the count is
    // raised; give it a row as well.
    QCOMPARE(Web::linkTable().size(), 10);
}

// Runs first among the tests that open windows: the main window alone, used
// without links, must not bring in the web engine.
void TestWebLinks::noWebEngineBeforeFirstLink()
{
    // The main window in use: games opened, numbers drawn, back to the menu.
    m_main->click("imgpic_0");
    m_main->click("cmdgenerate_1");
    m_main->click("cmdback_1");
    m_main->click("imgpic_3");
    m_main->click("cmdgenerate_4");
    m_main->click("imgcustom_6");
    m_main->click("Label7");
    // Libraries, window and loader are checked separately, as the engine could be mapped without a
    // window being open.
    QCOMPARE(mappedWebEngine(), QStringList());
    QVERIFY(browser() == nullptr);
    QVERIFY(!BrowserLoader::moduleLoaded());

    Web::Testing::setSiteHost(Web::Site::Results, m_server->host());
    m_main->click("imglotto649");
    QVERIFY(browser());
    QVERIFY(BrowserLoader::moduleLoaded());
    // The counterpart of the empty list above: it shows that mappedWebEngine() does notice the
    // engine once it is there.
    QVERIFY(!mappedWebEngine().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        browser()->windowTitle(), QStringLiteral("Page /ruvud649.html"), Wait);
}

// Runs before the module is first opened: a module that cannot be loaded is
// told to the user, and the program goes on.
void TestWebLinks::missingModuleIsReported()
{
    BrowserLoader::Testing::setModulePath(QStringLiteral("/nonexistent/libruvud_browser.so"));
    m_main->click("imglotto649");
    // The address is stored even though no window could be opened.
    QCOMPARE(Ruvud::gStartURL, Web::addressOf(Web::LinkId::Ruvud649));
    QVERIFY(browser() == nullptr);
    QCOMPARE(m_boxes->count(), 1);
    QVERIFY(m_boxes->last().text.startsWith(QStringLiteral(
        "The built-in web browser could not be started, so the page cannot be shown.")));
    QVERIFY(m_boxes->last().text.contains(QStringLiteral("libruvud_browser.so")));
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::Ok);

    // A file that is no module at all.
    BrowserLoader::Testing::setModulePath(QStringLiteral("/proc/self/maps"));
    m_main->click("mnuFileCndInfo");
    QVERIFY(browser() == nullptr);
    // The recorder still holds the box of the first attempt, so the total is two.
    QCOMPARE(m_boxes->count(), 2);
    QVERIFY(!BrowserLoader::moduleLoaded());
    QCOMPARE(mappedWebEngine(), QStringList());
    m_boxes->clear();
}

// The title repeats the path the server was asked for. A link without a path is requested as "/",
// hence "Page /" beside an empty path.
void TestWebLinks::linkOpensItsPage_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("imglotto649") << "imglotto649"
                                 << "/ruvud649.html"
                                 << "Page /ruvud649.html";
    QTest::newRow("imgpick3") << "imgpick3"
                              << "/ontpick3.html"
                              << "Page /ontpick3.html";
    QTest::newRow("imgontario49") << "imgontario49"
                                  << "/ontario49.html"
                                  << "Page /ontario49.html";
    QTest::newRow("imgsuper7") << "imgsuper7"
                               << "/super7.html"
                               << "Page /super7.html";
    QTest::newRow("imglottario") << "imglottario"
                                 << "/lottario.html"
                                 << "Page /lottario.html";
    QTest::newRow("mnuInternetResult") << "mnuInternetResult"
                                       << ""
                                       << "Page /";
    QTest::newRow("mnuFileInternetEverWon") << "mnuFileInternetEverWon"
                                            << "/everwon.html-ssi"
                                            << "Page /everwon.html-ssi";
    QTest::newRow("mnuFileInternetAnalysis") << "mnuFileInternetAnalysis"
                                             << "/stat_analysis.html-ssi"
                                             << "Page /stat_analysis.html-ssi";
    QTest::newRow("mnuFileInternetZodiac") << "mnuFileInternetZodiac"
                                           << "/zodiac.htm"
                                           << "Page /zodiac.htm";
    QTest::newRow("mnuFileCndInfo") << "mnuFileCndInfo"
                                    << ""
                                    << "Page /";
}

// All four sites share one server here, so rows differ by path only. The two rows without a path
// look alike to it; builtInAddresses() is what tells their hosts apart.
void TestWebLinks::linkOpensItsPage()
{
    QFETCH(QString, trigger);
    QFETCH(QString, path);
    QFETCH(QString, title);
    for (Web::Site site :
        { Web::Site::Results, Web::Site::Statistics, Web::Site::Zodiac, Web::Site::LotteryInfo })
        Web::Testing::setSiteHost(site, m_server->host());
    const QString address = "http://" + m_server->host() + path; // no slash without a path

    m_main->click(trigger.toLatin1().constData());
    // Address and window are checked at once, since they must be ready when the click returns.
    // Only the title has to wait for the page to load.
    QCOMPARE(Ruvud::gStartURL, address);
    QVERIFY(browser());
    QVERIFY(browser()->isVisible());
    QVERIFY(browser()->isWindow());
    QVERIFY(browser()->parentWidget() == nullptr); // no owner
    QCOMPARE(addressBox()->currentText(), address);
    QTRY_COMPARE_WITH_TIMEOUT(browser()->windowTitle(), title, Wait);
    // Read after the title has arrived, when the request is certain to have been made.
    QCOMPARE(m_server->requests().last(), path.isEmpty() ? QStringLiteral("/") : path);
    QCOMPARE(m_boxes->count(), 0);
}

// A link command while the window is open sends that window to the link's
// address, as a new window would go there, and brings it to the front.
void TestWebLinks::linkWhileOpenGoesToItsPage()
{
    Web::Testing::setSiteHost(Web::Site::Results, m_server->host());
    Web::Testing::setSiteHost(Web::Site::Zodiac, m_server->host());

    m_main->click("imgpick3");
    QPointer<QWidget> first = browser();
    QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QStringLiteral("Page /ontpick3.html"), Wait);
    const QString pick3 = addressBox()->currentText();

    struct Step {
        const char* trigger;
        const char* path;
    };
    // The last step returns to the first address, so the list check after the loop covers a
    // repeated address as well as new ones.
    for (const Step& step :
        { Step { "imglottario", "/lottario.html" }, Step { "mnuFileInternetZodiac", "/zodiac.htm" },
            Step { "imgpick3", "/ontpick3.html" } }) {
        const QString address = "http://" + m_server->host() + QLatin1String(step.path);
        QStringList captions;
        // Context object of the connection: its end disconnects the lambda. Declared after
        // captions, it is destroyed before the list that the lambda writes to.
        QObject watcher;
        connect(first, &QWidget::windowTitleChanged, &watcher,
            [&](const QString& caption) { captions << caption; });
        m_main->window.activateWindow();
        m_main->click(step.trigger);
        QCOMPARE(Ruvud::gStartURL, address);
        QCOMPARE(browser(), first.data()); // the same window, brought to the front
        QVERIFY(first->isVisible());
        QCOMPARE(addressBox()->currentText(), address);
        QCOMPARE(addressBox()->itemText(0), address);
        const QString title = QStringLiteral("Page ") + QLatin1String(step.path);
        QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), title, Wait);
        QCOMPARE(m_server->requests().last(), QLatin1String(step.path));
        // Exactly two title changes are allowed for each step, so a further one in between would
        // fail.
        QCOMPARE(captions, (QStringList { QStringLiteral("Working..."), title }));
    }
    // Each address once in the list, the newest first.
    QCOMPARE(addressBox()->count(), 3);
    QCOMPARE(addressBox()->itemText(0), pick3);

    // With a box of the page up, the box goes first, then the window goes to
    // the link's page.
    m_server->addPage(QStringLiteral("/zodiac.htm"), QStringLiteral("Asking"),
        QStringLiteral("<script>alert('Wait');</script>"));
    // The page waits in its box, so the next link is clicked from a timer.
    bool clicked = false;
    QTimer poll;
    poll.setInterval(20);
    // The flag is set before the click, so that a timeout arriving while the click is handled
    // cannot click again.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!clicked && first->findChild<QDialog*>(QStringLiteral("pageBox"))) {
            clicked = true;
            m_main->click("imglottario");
        }
    });
    poll.start();
    // Loads the page with the alert. It stays on the shared server, so the zodiac row of
    // linkOpensItsPage(), which expects the plain title, has to run earlier.
    m_main->click("mnuFileInternetZodiac");
    QTRY_VERIFY_WITH_TIMEOUT(clicked, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QStringLiteral("Page /lottario.html"), Wait);
    poll.stop();
    QTRY_VERIFY(first->findChild<QDialog*>(QStringLiteral("pageBox")) == nullptr);
    QCOMPARE(addressBox()->currentText(), "http://" + m_server->host() + "/lottario.html");

    // A minimized window is restored by the next link command.
    first->showMinimized();
    m_main->click("imgpick3");
    QVERIFY(!first->isMinimized());

    closeBrowser();
    m_main->click("imgsuper7");
    QVERIFY(browser());
    QCOMPARE(addressBox()->currentText(), "http://" + m_server->host() + "/super7.html");
    QTRY_COMPARE_WITH_TIMEOUT(browser()->windowTitle(), QStringLiteral("Page /super7.html"), Wait);

    // A link command right after the close, before the closed window is gone,
    // opens a new window at its own address.
    QPointer<QWidget> closing = browser();
    closing->close();
    m_main->click("imglottario");
    QVERIFY(browser() != nullptr);
    // Compared before the event loop is given time to delete the old window, while both may exist.
    QVERIFY(browser() != closing.data());
    QTRY_VERIFY(closing.isNull());
    // Checked again because the end of the old window must not take the new one with it.
    QVERIFY(browser() != nullptr);
    QCOMPARE(addressBox()->currentText(), "http://" + m_server->host() + "/lottario.html");
    QTRY_COMPARE_WITH_TIMEOUT(
        browser()->windowTitle(), QStringLiteral("Page /lottario.html"), Wait);
}

// An empty gStartURL shows that the click reached no link at all, which a missing window alone
// would not prove.
void TestWebLinks::otherPicturesOpenNothing()
{
    // The Custom logo, the labels beside the logos, and the game menu's pictures.
    for (const char* name : { "imgcustom_6", "Label2", "Label7", "Label6", "Label5", "Label4",
             "Label3", "imgpic_0", "imgpic_4" }) {
        m_main->click(name);
        QVERIFY2(browser() == nullptr, name);
        QCOMPARE(Ruvud::gStartURL, QString());
    }
    QCOMPARE(m_boxes->count(), 0);
}

RUVUD_TEST_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
