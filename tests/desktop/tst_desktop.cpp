// The program's windows as a user's desktop shows them: a private X server
// with a real window manager. Everything checked here is read from the X
// server on a connection of the test's own (titles, transient and task-bar
// hints, frames, geometry, activation), not from the widgets.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QSet>
#include <QDeadlineTimer>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <csignal>
#include <functional>
#include <memory>

#include "closecounter.h"
#include "support/mappedlibraries.h"
#include "app/startup.h"
#include "platform/randomsource.h"
#include "loopbackserver.h"
#include "luck/frmZelvo.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "platform/twips.h"
#include "support/emptyfolders.h"
#include "support/findchild.h"
#include "support/luckslide.h"
#include "support/mainwindow.h"
#include "support/menuitem.h"
#include "support/modalwatcher.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "support/windowopener.h"
#include "web/browserloader.h"
#include "web/linktable.h"
#include "xprobe.h"

namespace {

// Both limits are milliseconds and only upper bounds: the waits that take them poll and go on as
// soon as their condition holds. Loading a page through the web engine gets the longer one.
constexpr int Wait = 10000;
constexpr int PageWait = 30000;

// winId() creates the native window if the widget has none yet. The value is an X window id only
// under Qt's xcb platform, which initTestCase() checks before the first call.
XProbe::Window xid(QWidget* window)
{
    return static_cast<XProbe::Window>(window->winId());
}

// What the desktop shows of one window.
struct Seen {
    QString title;
    bool taskbar = false;
};

} // namespace

class tst_desktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsAsTheDesktopShowsThem_data();
    void windowsAsTheDesktopShowsThem();
    void splashIsActivatedAndReseedsTwice();
    void mainWindowRefusesTheCloseBox();
    void luckTextSlidesInWholeStepsToItsHeights();
    void browserCaptionFollowsThePage();
    void helpStandsBesideTheMainWindow();
    void luckTextOpensWhereItWas();
    void runWithoutSessionBusStartsNone();
    void startLoadsNoPrintingLibrary();

private:
    Seen seenOf(QWidget* window);

    XProbe m_probe;
    // Declared before m_windows, which is built on a reference to this window. Members are
    // destroyed in reverse order, so the opener goes first, as it also does in cleanupTestCase().
    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<WindowOpener> m_windows;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<BeepRecorder> m_beeps;
    // Becomes null by itself if the splash is deleted elsewhere, so the delete in cleanup() is
    // right in either case.
    QPointer<QWidget> m_splash;
};

void tst_desktop::initTestCase()
{
    QVERIFY2(m_probe.connected(), "no X display: run the test through scripts/with-desktop.sh");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_server = std::make_unique<LoopbackServer>();
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
    // show() returns before the X server has mapped the window. The wait makes sure that the
    // windows opened later find a main window that is really on the screen.
    QTRY_VERIFY_WITH_TIMEOUT(m_probe.viewable(xid(m_main.get())), Wait);
    m_windows = std::make_unique<WindowOpener>(*m_main);
}

void tst_desktop::init()
{
    m_beeps = std::make_unique<BeepRecorder>();
}

// Runs after a failed test too, because a failing check only returns from the test function. The
// module path is set again here so that a path set during one row does not carry over to the next.
void tst_desktop::cleanup()
{
    m_beeps.reset();
    delete m_splash.data();
    m_windows->closeAll();
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
}

void tst_desktop::cleanupTestCase()
{
    // The luck-text window outlives its closing, since it is kept for the next opening, so it has
    // to be destroyed explicitly while the main window still exists.
    frmZelvo::destroyInstance();
    m_windows.reset();
    m_main.reset();
}

Seen tst_desktop::seenOf(QWidget* window)
{
    return { m_probe.name(xid(window)), m_probe.hasTaskbarButton(xid(window)) };
}

// Each row names what to open, the steps to take in the modal boxes that come up, and what should
// then be seen. "titles" and "taskbar" run in parallel, one entry per window in the order seen, so
// a row needs equally many of both.
void tst_desktop::windowsAsTheDesktopShowsThem_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<bool>>("taskbar");

    const QString main = QStringLiteral("Dalvent's Ruvud Zelvo Generator");
    const QString about = QStringLiteral("About Dalvent's Ruvud Zelvo Generator");
    const QString question = QStringLiteral("* QUESTION *");
    const QString zelvo = QStringLiteral("Add/Remove Zelvo");

    // First: once the browser module is open it stays open.
    QTest::newRow("browser unavailable")
        << "browser unavailable" << QStringList() << QStringList { QStringLiteral("Web Browser") }
        << QList<bool> { false };
    QTest::newRow("main window") << "main" << QStringList() << QStringList { main }
                                 << QList<bool> { true };
    QTest::newRow("splash") << "splash" << QStringList() << QStringList { QString() }
                            << QList<bool> { false };
    QTest::newRow("help") << "help" << QStringList() << QStringList { QStringLiteral("Help") }
                          << QList<bool> { false };
    QTest::newRow("browser") << "browser" << QStringList() << QStringList { QString() }
                             << QList<bool> { true };
    // The click is made inside the first box and brings up the second, so one step leads to two
    // windows: the About box, then "Contact."
    QTest::newRow("about, contact")
        << "about" << QStringList { QStringLiteral("click:lblemail") }
        << QStringList { about, QStringLiteral("Contact.") } << QList<bool> { false, false };
    // The outer window is expected to have a task-bar button although it is modal; the box opened
    // from it is not.
    QTest::newRow("luck text, sample words")
        << "luck text" << QStringList { QStringLiteral("click:Command1") }
        << QStringList { zelvo, QStringLiteral("Possible words you might want to use . . .") }
        << QList<bool> { true, false };
    QTest::newRow("Custom") << "Custom" << QStringList() << QStringList { QStringLiteral("Info.") }
                            << QList<bool> { false };
    QTest::newRow("Exit, No") << "Exit" << QStringList { QStringLiteral("No") }
                              << QStringList { question } << QList<bool> { false };
    // The only step answers the question; "Status." follows from that answer and has no step of
    // its own. The next row answers Yes and expects "Print." in its place.
    QTest::newRow("Print, No") << "Print" << QStringList { QStringLiteral("No") }
                               << QStringList { question, QStringLiteral("Status.") }
                               << QList<bool> { false, false };
    QTest::newRow("Print, Yes, no printer")
        << "Print" << QStringList { QStringLiteral("Yes") }
        << QStringList { question, QStringLiteral("Print.") } << QList<bool> { false, false };
    QTest::newRow("Rules 649") << "Rules 649" << QStringList()
                               << QStringList { QStringLiteral("Ruvud 649 Information . . .") }
                               << QList<bool> { false };
}

// Opens one window or command, collects what the X server says of each window that appears, and
// compares the whole lists, so a missing, an extra or a misplaced window fails the row.
void tst_desktop::windowsAsTheDesktopShowsThem()
{
    QFETCH(QString, open);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, taskbar);

    QList<Seen> seen;
    {
        // Set up before the command is given, because a modal box runs its own event loop and can
        // be up before open() returns. The callback asks the X server while the box is still open;
        // afterwards there would be no window to ask about.
        ModalWatcher<Seen> watcher(steps, [this](QWidget* modal) {
            return Seen { m_probe.name(xid(modal)), m_probe.hasTaskbarButton(xid(modal)) };
        });
        // A null result means that there is no window to read here, and the row rests on the boxes
        // the watcher saw.
        if (QWidget* window = m_windows->open(open)) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTRY_VERIFY_WITH_TIMEOUT(m_probe.viewable(xid(window)), Wait);
            seen.append(seenOf(window));
        }
        // A box may come after the command has returned (a print's outcome).
        [[maybe_unused]] const bool allCame = QTest::qWaitFor(
            [&] { return seen.size() + watcher.seen.size() >= titles.size(); }, Wait);
        // The window that open() returned comes first, then the boxes in the order they came up.
        // The result of the wait above is not checked: if only one of two expected boxes came, the
        // comparison of titles below fails and shows which one is missing.
        seen += watcher.seen;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(
        QApplication::activeModalWidget() == nullptr, "a modal window is still open", Wait);

    QStringList shownTitles;
    QList<bool> shownTaskbar;
    for (const Seen& window : seen) {
        shownTitles << window.title;
        shownTaskbar << window.taskbar;
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownTaskbar, taskbar);
}

void tst_desktop::splashIsActivatedAndReseedsTwice()
{
    // Taken before the splash exists, as its constructor already reseeds. Starting from 5, the
    // count has to be 6 after construction and 7 after activation.
    const std::uint64_t before = Random::reseedCount();
    auto* splash = new frmSplash;
    // Handed over at once, so that cleanup() deletes the splash even when a check below ends the
    // test early.
    m_splash = splash;
    QCOMPARE(Random::reseedCount(), before + 1); // loading it
    splash->show();
    // The window manager makes it the active window, and that reseeds again.
    QTRY_COMPARE_WITH_TIMEOUT(m_probe.activeWindow(), xid(splash), Wait);
    QTRY_COMPARE_WITH_TIMEOUT(Random::reseedCount(), before + 2, Wait);
    QVERIFY(!splash->handedOver());
}

void tst_desktop::mainWindowRefusesTheCloseBox()
{
    CloseCounter closes(m_main.get());
    // Sends the request a window manager sends when the user clicks the close box, so the window
    // may refuse it.
    m_probe.sendDeleteWindow(xid(m_main.get()));
    // Waiting for the close event proves that the request arrived. Without this, the checks below
    // would also pass if nothing had reached the window.
    QTRY_COMPARE_WITH_TIMEOUT(closes.count, 1, Wait);
    QVERIFY(m_probe.viewable(xid(m_main.get())));
    QVERIFY(m_main->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    m_main->removeEventFilter(&closes);
}

void tst_desktop::luckTextSlidesInWholeStepsToItsHeights()
{
    // Every outer height a step can reach, in pixels: 3540 twips and up in
    // steps of 100 to the first at or past 7335.
    LuckSlide design { .collapsed = Twips::toPixels(3540),
        .expanded = Twips::toPixels(7340),
        .frameTop = Twips::toPixels(3360), // Frame1, below the buttons
        .steps = {} };
    // The bound lets through exactly one height at or past 7335: the values run 3540, 3640, ...
    // 7240, 7340, and 7440 is no longer below 7435. That makes 39 heights, the last being the
    // expanded one above.
    for (int twips = 3540; twips < 7335 + 100; twips += 100)
        design.steps << Twips::toPixels(twips);
    const int collapsed = design.collapsed;

    // Problems are collected and checked at the end. A QVERIFY inside the lambda would return from
    // the lambda only and leave the modal window open, and the command would not come back.
    QStringList problems;
    // Queued before the command is triggered, so that it runs in the event loop of the modal
    // window, which holds up this function until the window is closed.
    QTimer::singleShot(0, this, [&] {
        frmZelvo* window = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    window = frmZelvo::existing();
                    // The frame is added by the window manager some time after the window is
                    // mapped. Measured earlier, the outer height would lack the title bar and
                    // border.
                    return window != nullptr && window->isVisible() && m_probe.viewable(xid(window))
                        && !m_probe.frameExtents(xid(window)).isNull();
                },
                Wait)) {
            problems << QStringLiteral("the luck-text window did not come up framed");
            if (window != nullptr)
                window->close();
            return;
        }
        const XProbe::Window id = xid(window);
        // The geometry is that of the window without its frame, so the frame's top and bottom are
        // added: 300 px with a frame of 25 and 5 gives 330.
        const auto outer = [&] {
            const QMargins frame = m_probe.frameExtents(id);
            return m_probe.geometry(id).height() + frame.top() + frame.bottom();
        };
        if (!QTest::qWaitFor([&] { return outer() == collapsed; }, Wait))
            problems << QStringLiteral("opened at %1 px, not %2").arg(outer()).arg(collapsed);

        problems += slideLuckText(
            *window, design, 8, 1, outer, [&] { return m_probe.geometry(id).height(); });
        window->close();
    });
    auto* item = namedChild<QAction>(*m_main, QStringLiteral("mnuFileZelvo"));
    item->trigger();
    // The command opens its modal window once the activation has returned.
    QCoreApplication::sendPostedEvents(item, QEvent::MetaCall);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void tst_desktop::browserCaptionFollowsThePage()
{
    const QString address = Web::addressOf(Web::LinkId::InternetResult);
    const QString path
        = QUrl(address).path().isEmpty() ? QStringLiteral("/") : QUrl(address).path();
    m_server->addPage(
        path, QStringLiteral("Results of the week"), QStringLiteral("<p>Results</p>"), 800);
    // Only the host is replaced, which is why the page above was added under the path of the real
    // address. This must come before the command, or the browser would go to the real site.
    Web::Testing::setSiteHost(Web::Site::Results, m_server->host());

    namedChild<QAction>(*m_main, QStringLiteral("mnuInternetResult"))->trigger();
    QWidget* browser = BrowserLoader::window();
    QVERIFY(browser != nullptr);
    // Recording starts right after the window is opened, early enough for the first name to be the
    // empty caption that is checked below.
    m_probe.watchName(xid(browser));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_probe.watchedNames().last(), QStringLiteral("Results of the week"), PageWait);

    const QStringList names = m_probe.watchedNames();
    QCOMPARE(names.first(), QString());
    // indexOf() gives -1 for a missing name, and position 0 belongs to the empty caption, so only
    // a value above 0 means that "Working..." was shown after the start.
    const qsizetype working = names.indexOf(QStringLiteral("Working..."));
    QVERIFY2(working > 0, qPrintable(names.join(QStringLiteral(" | "))));
    for (const QString& name : names) {
        // Between "Working..." and the page's name the engine may name the
        // page by its address; nothing else is shown.
        QVERIFY2(name.isEmpty() || name == QStringLiteral("Working...")
                || name == QStringLiteral("Results of the week") || address.contains(name)
                || name.contains(m_server->host()),
            qPrintable(names.join(QStringLiteral(" | "))));
    }
    QVERIFY(m_probe.hasTaskbarButton(xid(browser)));
}

RUVUD_TEST_MAIN(tst_desktop)
// Help has no task-bar button, yet the desktop does not keep it above the
// main window: the main window comes in front of it when activated.
void tst_desktop::helpStandsBesideTheMainWindow()
{
    triggerNow(namedChild<QAction>(*m_main, QStringLiteral("mnuAboutHelp")), m_main.get());
    frmHelp* help = frmHelp::current();
    QVERIFY(help != nullptr);
    const XProbe::Window helpId = xid(help);
    const XProbe::Window mainId = xid(m_main.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_probe.viewable(helpId), Wait);
    // Window managers keep a transient window above the one it belongs to. Help must therefore
    // name no owner, and its missing task-bar button has to come from the skip-taskbar state
    // instead.
    QCOMPARE(m_probe.transientFor(helpId), XProbe::Window(0));
    QVERIFY2(m_probe.states(helpId).contains("_NET_WM_STATE_SKIP_TASKBAR"),
        m_probe.states(helpId).join(' ').constData());
    QVERIFY(!m_probe.hasTaskbarButton(helpId));
    // Help has to be the active window first; otherwise the main window could already be in front
    // and activating it would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_probe.activeWindow(), helpId, Wait);

    m_probe.activate(mainId);
    // The stacking list runs from the bottom to the top, so the larger index is in front. Help
    // must be found in the list, as its index would otherwise be -1 and any position of the main
    // window would count as in front.
    const auto mainInFront = [&] {
        const QList<XProbe::Window> order = m_probe.stacking();
        return m_probe.activeWindow() == mainId && order.contains(helpId)
            && order.indexOf(mainId) > order.indexOf(helpId);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(mainInFront(), "help stays in front of the main window", Wait);
}

// The luck-text window is placed by the window manager the first time, and
// opens where it was after that: the user's move is kept, whatever height the
// window had when it was closed.
void tst_desktop::luckTextOpensWhereItWas()
{
    frmZelvo::destroyInstance(); // the first opening of a new window
    // Its hints are read as the window manager maps it, from outside: what
    // they ask for later is not how the window was placed.
    FirstMapWatch firstMap(xid(&frmZelvo::instance()));
    const auto frameCorner = [this](XProbe::Window id) {
        const QMargins frame = m_probe.frameExtents(id);
        return m_probe.geometry(id).topLeft() - QPoint(frame.left(), frame.top());
    };
    QStringList problems;
    QPoint movedTo;
    const auto open = [&](const std::function<void(frmZelvo*, XProbe::Window)>& inside) {
        QTimer::singleShot(0, this, [&] {
            frmZelvo* window = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        window = frmZelvo::existing();
                        return window != nullptr && window->isVisible()
                            && m_probe.viewable(xid(window))
                            && !m_probe.frameExtents(xid(window)).isNull();
                    },
                    Wait)) {
                problems << QStringLiteral("the luck-text window did not come up framed");
            } else {
                inside(window, xid(window));
            }
            if (window != nullptr)
                window->close();
        });
        auto* item = namedChild<QAction>(*m_main, QStringLiteral("mnuFileZelvo"));
        item->trigger();
        QCoreApplication::sendPostedEvents(item, QEvent::MetaCall);
    };

    open([&](frmZelvo* window, XProbe::Window id) {
        if (!QTest::qWaitFor([&] { return firstMap.askedForPosition().has_value(); }, Wait))
            problems << QStringLiteral("the first mapping was not seen");
        else if (*firstMap.askedForPosition())
            problems << QStringLiteral("the first opening asked for a position of its own");
        // Moved by the user, then the explanation slid open before closing.
        // A move that crosses the program's own first resize (its height
        // made good in the frame it was given) can be undone by it, as a
        // drag at that moment would be: the user drags again.
        const QPoint placed = frameCorner(id);
        const auto moved
            = [&] { return frameCorner(id) != placed && window->pos() == frameCorner(id); };
        QDeadlineTimer moving(Wait);
        do
            m_probe.moveFrame(id, placed + QPoint(41, 57));
        while (!QTest::qWaitFor(moved, 1000) && !moving.hasExpired());
        if (!moved())
            problems << QStringLiteral("the window manager did not move the window");
        QTest::mouseClick(
            namedChild<QLabel>(*window, QStringLiteral("lblinstruct")), Qt::LeftButton);
        auto* timer = namedChild<QTimer>(*window, QStringLiteral("Timer1"));
        (void)QTest::qWaitFor([&] { return !timer->isActive(); }, Wait);
        movedTo = frameCorner(id);
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    for (int opening = 2; opening <= 3; ++opening) {
        open([&](frmZelvo*, XProbe::Window id) {
            (void)QTest::qWaitFor([&] { return frameCorner(id) == movedTo; }, 2000);
            if (frameCorner(id) != movedTo)
                problems << QStringLiteral("opening %1 at (%2, %3), closed at (%4, %5)")
                                .arg(opening)
                                .arg(frameCorner(id).x())
                                .arg(frameCorner(id).y())
                                .arg(movedTo.x())
                                .arg(movedTo.y());
        });
    }
    frmZelvo::destroyInstance(); // the next test gets a new window
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

namespace {

// Processes of the session bus on this lane's display: started for a program
// here, since the display is the lane's own.
QList<qint64> busProcessesOnThisDisplay()
{
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    QList<qint64> found;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        QFile comm(folder + QStringLiteral("/comm"));
        QFile environ(folder + QStringLiteral("/environ"));
        // Folders of /proc that are no process have no "comm" file and are skipped here, as are
        // processes that ended meanwhile or whose environment may not be read.
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("dbus-")
            || !environ.open(QIODevice::ReadOnly))
            continue;
        // The entries are separated by NUL bytes and compared whole, so "DISPLAY=:1" does not
        // match a process on "DISPLAY=:10".
        if (environ.readAll().split('\0').contains(display))
            found << QFileInfo(folder).fileName().toLongLong();
    }
    return found;
}

} // namespace

// A run on a desktop without a session bus (no address, none in the runtime
// folder) starts no bus of its own: nothing stays after it.
void tst_desktop::runWithoutSessionBusStartsNone()
{
    const EmptyFolders folders;
    QVERIFY(folders.isValid());
    QProcessEnvironment env = folders.environment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Turns on the log category that is to report "main window shown", the sign awaited below that
    // the start is complete.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ruvud.startup.info=true"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RUVUD_PROGRAM), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    // Collects all the output, because the message may arrive split over two reads. The condition
    // below is evaluated again on each poll and appends what is new.
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += program.readAllStandardError()).contains("main window shown"), Wait);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));

    // Looked up only after the program has ended, so that what is found is what it left behind.
    const QList<qint64> buses = busProcessesOnThisDisplay();
    // Done before the check, which returns from the test when it fails and would leave the
    // processes running.
    for (const qint64 pid : buses)
        ::kill(static_cast<pid_t>(pid), SIGTERM); // this lane started them
    QVERIFY2(buses.isEmpty(), "a session bus was started for the run");
    QVERIFY2(!QFileInfo::exists(folders.path("home") + QStringLiteral("/.dbus")),
        "the run left ~/.dbus");
    // The line above looks at the home folder given to the program, this one at the home of the
    // test itself, which shows windows in its own process too.
    QVERIFY2(!QFileInfo::exists(qEnvironmentVariable("HOME") + QStringLiteral("/.dbus")),
        "the test's own run left ~/.dbus");
}

#include "tst_desktop.moc"

// The printing library and what it brings (TLS, Kerberos, service discovery)
// are opened at the first print: a run that shows its windows and never
// prints does not pay for loading them.
void tst_desktop::startLoadsNoPrintingLibrary()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ruvud.startup.info=true"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RUVUD_PROGRAM), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(5000);
    });
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += program.readAllStandardError()).contains("main window shown"), Wait);
    const QStringList printing = mappedLibraries(
        QStringLiteral("/proc/%1/maps").arg(program.processId()), [](const QByteArray& name) {
            return name.startsWith("libcups") || name.startsWith("libgnutls");
        });
    QCOMPARE(printing, QStringList());
}
