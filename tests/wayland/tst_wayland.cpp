// The program's windows on a Wayland desktop: a private headless compositor,
// sway (which draws the title bars) or weston (where the program draws them).
// What sway shows is read through its own interfaces (the window tree,
// screenshots, its seat's pointer and a virtual keyboard), not from the
// widgets. Positions are the compositor's on Wayland and are not checked.
// Printing, a page and Exit also run on GNOME's and KDE's sessions (mutter
// and KWin, on Wayland and X11), read through theirs (sessiondesktop.h).

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "app/startup.h"
#include "loopbackserver.h"
#include "luck/frmZelvo.h"
#include "platform/twips.h"
#include "platform/waylandwindows.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "support/colourshare.h"
#include "support/cupsscheduler.h"
#include "support/findchild.h"
#include "support/luckslide.h"
#include "support/mainwindow.h"
#include "support/mappedlibraries.h"
#include "support/menuitem.h"
#include "support/modalwatcher.h"
#include "support/testmain.h"
#include "support/windowopener.h"
#include "sessiondesktop.h"
#include "swayprobe.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"

namespace {

constexpr int Wait = 10000;
constexpr int PageWait = 30000;
const QString AppId = QStringLiteral("com.orvanesoftware.ruvudzelvo");
const QString MainTitle = QStringLiteral("Dalvent's Ruvud Zelvo Generator");
const QString AboutTitle = QStringLiteral("About Dalvent's Ruvud Zelvo Generator");

bool onSway()
{
    return qEnvironmentVariable("RUVUD_COMPOSITOR") == QLatin1String("sway");
}

// This process's window with the title, as sway shows it.
SwayProbe::View ours(const QString& title)
{
    for (const SwayProbe::View& view : SwayProbe::views()) {
        if (view.pid == QCoreApplication::applicationPid() && view.title == title)
            return view;
    }
    return {};
}

// What keeps a row from running here, each reason once.
QString whyNot(QStringList reasons)
{
    reasons.removeAll(QString());
    reasons.removeDuplicates();
    return reasons.join(QStringLiteral("; "));
}

struct Seen {
    QString title;
    QString appId;
};

// What sway shows of a modal window: the window it gives the keyboard once
// the window is mapped.
Seen focusedView(QWidget* modal)
{
    if (!onSway())
        return { modal->windowTitle(), QString() };
    SwayProbe::View view;
    const QString title = modal->windowTitle();
    (void)QTest::qWaitFor(
        [&] {
            view = SwayProbe::focused();
            return view.title == title;
        },
        Wait);
    return { view.title, view.appId };
}

} // namespace

#define REQUIRE_SWAY()                                                                             \
    do {                                                                                           \
        if (!onSway())                                                                             \
            QSKIP("read through sway's own interfaces: runs on the sway lane");                    \
    } while (false)

class tst_wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // First: nothing in this process has opened a page yet.
    void startLoadsNoGlDriver();
    void windowsAsTheCompositorShowsThem_data();
    void windowsAsTheCompositorShowsThem();
    void modalBoxComesBackWhenItsOwnerIsActivated_data();
    void modalBoxComesBackWhenItsOwnerIsActivated();
    void fixedWindowsKeepTheirSize_data();
    void fixedWindowsKeepTheirSize();
    void luckTextSlidesToItsHeights();
    void luckTextOpensWithoutASeat();
    void printReachesTheQueue();
    void browserDrawsThePage();
    void exitFromTheKeyboardEndsTheProgram();

private:
    void checkBoxIsTheMainWindowsChild(QProcess& program);
    // What the started program wrote to its error output, read so far.
    void readProgram(QProcess& program);

    QString m_programSaid;
    SessionDesktop::WaylandTrace m_trace;
    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<WindowOpener> m_windows;
    std::unique_ptr<LoopbackServer> m_server;
    CupsScheduler m_cups;
    QString m_cupsProblem;
};

void tst_wayland::initTestCase()
{
    // GNOME's and KDE's X11 sessions run the rows that read the desktop
    // through its own interfaces too.
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            || SessionDesktop::gnomeOrKde(),
        "not on Wayland: run the test through scripts/with-wayland.sh");
    if (onSway())
        QVERIFY2(SwayProbe::available(), "sway does not answer on SWAYSOCK");
    // Before Qt's print support first asks libcups anything.
    if (m_cups.start(&m_cupsProblem))
        m_cups.useInThisProcess();
    m_server = std::make_unique<LoopbackServer>();
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
    m_windows = std::make_unique<WindowOpener>(*m_main);
}

void tst_wayland::cleanup()
{
    m_windows->closeAll();
}

void tst_wayland::cleanupTestCase()
{
    frmZelvo::destroyInstance();
    m_windows.reset();
    m_main.reset();
}

void tst_wayland::startLoadsNoGlDriver()
{
    QVERIFY2(QOpenGLContext::globalShareContext() == nullptr, "a shared OpenGL context exists");
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!onSway())
        QEXPECT_FAIL("", "Qt 6.4 draws its own title bars only after starting EGL", Continue);
#endif
    QCOMPARE(mappedGlDriver(), QStringList());
    // Where the compositor draws the title bars, the toolkit is kept from
    // starting OpenGL to decide whether it could draw its own.
    if (onSway())
        QVERIFY(WaylandWindows::offer().serverSideDecorations);
}

void tst_wayland::windowsAsTheCompositorShowsThem_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("titles");

    const QString question = QStringLiteral("* QUESTION *");
    // Wayland has no empty title: a blank one stands for the empty caption.
    const QString blank = QStringLiteral(" ");
    QTest::newRow("main window") << "main" << QStringList() << QStringList { MainTitle };
    QTest::newRow("splash") << "splash" << QStringList() << QStringList { blank };
    QTest::newRow("help") << "help" << QStringList() << QStringList { QStringLiteral("Help") };
    QTest::newRow("about, contact") << "about" << QStringList { QStringLiteral("click:lblemail") }
                                    << QStringList { AboutTitle, QStringLiteral("Contact.") };
    QTest::newRow("luck text, sample words")
        << "luck text" << QStringList { QStringLiteral("click:Command1") }
        << QStringList { QStringLiteral("Add/Remove Zelvo"),
               QStringLiteral("Possible words you might want to use . . .") };
    QTest::newRow("Custom") << "Custom" << QStringList() << QStringList { QStringLiteral("Info.") };
    QTest::newRow("Exit, No") << "Exit" << QStringList { QStringLiteral("No") }
                              << QStringList { question };
    QTest::newRow("Print, No") << "Print" << QStringList { QStringLiteral("No") }
                               << QStringList { question, QStringLiteral("Status.") };
}

void tst_wayland::windowsAsTheCompositorShowsThem()
{
    REQUIRE_SWAY();
    QFETCH(QString, open);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, titles);

    QList<Seen> seen;
    {
        ModalWatcher<Seen> watcher(steps, focusedView);
        if (QWidget* window = m_windows->open(open)) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QString title = titles.constFirst();
            SwayProbe::View view;
            (void)QTest::qWaitFor(
                [&] {
                    view = ours(title);
                    return view.id != 0;
                },
                Wait);
            seen.append({ view.title, view.appId });
        }
        seen += watcher.seen;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(
        QApplication::activeModalWidget() == nullptr, "a modal window is still open", Wait);

    QStringList shownTitles;
    for (const Seen& window : seen) {
        shownTitles << window.title;
        QCOMPARE(window.appId, AppId);
    }
    QCOMPARE(shownTitles, titles);
}

void tst_wayland::modalBoxComesBackWhenItsOwnerIsActivated_data()
{
    QTest::addColumn<QString>("policy");
    // What sway does with a window that asks to be activated: by default it
    // only marks it as asking for attention; "focus" hands it the keyboard.
    QTest::newRow("default: urgent") << "urgent";
    QTest::newRow("focus") << "focus";
}

void tst_wayland::modalBoxComesBackWhenItsOwnerIsActivated()
{
    REQUIRE_SWAY();
    QFETCH(QString, policy);
    QVERIFY(SwayProbe::command(QStringLiteral("focus_on_window_activation ") + policy));
    const auto restore = qScopeGuard(
        [] { SwayProbe::command(QStringLiteral("focus_on_window_activation urgent")); });

    // The program itself, used from the keyboard and the pointer.
    QProcess program;
    program.start(QStringLiteral(RUVUD_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(5000);
    });
    const auto theirs = [&](const QString& title) {
        for (const SwayProbe::View& view : SwayProbe::views()) {
            if (view.pid == program.processId() && view.title == title)
                return view;
        }
        return SwayProbe::View {};
    };
    QTRY_VERIFY_WITH_TIMEOUT(theirs(MainTitle).focused, Wait);
    QVERIFY(SwayProbe::type({ QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-k"),
        QStringLiteral("a"), QStringLiteral("-m"), QStringLiteral("alt"), QStringLiteral("-s"),
        QStringLiteral("300"), QStringLiteral("-k"), QStringLiteral("a") }));
    QTRY_VERIFY_WITH_TIMEOUT(theirs(AboutTitle).focused, Wait);

    // A click on the main window where the box does not cover it.
    const SwayProbe::View box = theirs(AboutTitle);
    const SwayProbe::View main = theirs(MainTitle);
    QPoint at = main.rect.topLeft() + QPoint(8, 30);
    if (box.rect.contains(at))
        at = main.rect.bottomLeft() + QPoint(8, -8);
    QVERIFY(SwayProbe::click(at));
    // The box comes back on top, with the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(theirs(AboutTitle).focused, Wait);
    QTRY_VERIFY_WITH_TIMEOUT(theirs(AboutTitle).stacking > theirs(MainTitle).stacking, Wait);
    // The keys go to the box: Enter presses its OK button.
    QVERIFY(SwayProbe::type({ QStringLiteral("-k"), QStringLiteral("Return") }));
    QTRY_COMPARE_WITH_TIMEOUT(theirs(AboutTitle).id, 0, Wait);
    QVERIFY(theirs(MainTitle).focused);
}

void tst_wayland::fixedWindowsKeepTheirSize_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("main window") << "main";
    QTest::newRow("help") << "help";
}

void tst_wayland::fixedWindowsKeepTheirSize()
{
    QFETCH(QString, open);
    QWidget* window = m_windows->open(open);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize fixed = window->size();
    QWindow* handle = window->windowHandle();
    QCOMPARE(handle->minimumSize(), handle->maximumSize());

    const auto settles = [&] {
        QTest::qWait(500);
        return QTest::qWaitFor(
            [&] { return handle->windowStates() == Qt::WindowNoState && window->size() == fixed; },
            Wait);
    };
    // What the title bar's maximize button asks for, where the program draws
    // the title bar.
    handle->setWindowStates(Qt::WindowMaximized);
    QVERIFY2(settles(), "maximized");
    handle->setWindowStates(Qt::WindowFullScreen);
    QVERIFY2(settles(), "full screen");

    if (onSway()) {
        // What the compositor asks for on its own: full screen, and tiling.
        SwayProbe::View view;
        QVERIFY(
            QTest::qWaitFor([&] { return (view = ours(window->windowTitle())).id != 0; }, Wait));
        const QString criteria = QStringLiteral("[con_id=%1] ").arg(view.id);
        for (const QString& request :
            { QStringLiteral("fullscreen enable"), QStringLiteral("fullscreen disable"),
                QStringLiteral("floating disable"), QStringLiteral("floating enable") }) {
            QVERIFY2(SwayProbe::command(criteria + request), qPrintable(request));
            QVERIFY2(settles(), qPrintable(request));
            QTRY_COMPARE_WITH_TIMEOUT(ours(window->windowTitle()).geometry.size(), fixed, Wait);
        }
    }
}

void tst_wayland::luckTextSlidesToItsHeights()
{
    REQUIRE_SWAY();
    // Client heights: the outer heights less the designed title bar and
    // border (330 + 45 twips), which sway draws in their place.
    const int frame = Twips::toPixels(375);
    LuckSlide design { .collapsed = Twips::toPixels(3540) - frame,
        .expanded = Twips::toPixels(7340) - frame,
        .frameTop = Twips::toPixels(3360), // Frame1, below the buttons
        .steps = {} };
    for (int twips = 3540; twips < 7335 + 100; twips += 100)
        design.steps << Twips::toPixels(twips) - frame;
    design.steps << 0; // a moment in which sway lists no content for the window
    const int collapsed = design.collapsed;

    QStringList problems;
    QTimer::singleShot(0, this, [&] {
        frmZelvo* window = frmZelvo::existing();
        const auto height
            = [] { return ours(QStringLiteral("Add/Remove Zelvo")).content.height(); };
        if (!QTest::qWaitFor([&] { return height() == collapsed; }, Wait)) {
            problems << QStringLiteral("opened %1 px high, not %2").arg(height()).arg(collapsed);
            if ((window = frmZelvo::existing()))
                window->close();
            return;
        }
        window = frmZelvo::existing();
        problems += slideLuckText(*window, design, 4, 5, height, height);
        window->close();
    });
    triggerNow(namedChild<QAction>(*m_main, QStringLiteral("mnuFileZelvo")), m_main.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void tst_wayland::luckTextOpensWithoutASeat()
{
    // Headless weston has no seat: no keyboard or pointer at all. The luck
    // text box, focused with its cursor drawn, must not take the program down.
    if (WaylandWindows::offer().seat)
        QSKIP("the compositor has a seat");
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        shown = QTest::qWaitFor(
            [] {
                frmZelvo* window = frmZelvo::existing();
                return window != nullptr && window->isVisible()
                    && window->windowHandle()->isExposed();
            },
            Wait);
        QTest::qWait(1500); // the cursor blinks a few times
        if (frmZelvo* window = frmZelvo::existing())
            window->close();
    });
    triggerNow(namedChild<QAction>(*m_main, QStringLiteral("mnuFileZelvo")), m_main.get());
    QVERIFY(shown);
}

void tst_wayland::printReachesTheQueue()
{
    RUVUD_SKIP_WITHOUT_CUPS(m_cupsProblem);
    {
        ModalWatcher<Seen> watcher({ QStringLiteral("Yes") }, focusedView);
        m_windows->open(QStringLiteral("Print"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_cups.jobDocuments().size(), 1, Wait);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { m_cups.jobDocuments().constFirst() });
    QVERIFY(info.waitForFinished(30000));
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(
                 QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
        qPrintable(text));
}

void tst_wayland::browserDrawsThePage()
{
    if (const QString cannot = SessionDesktop::cannotGrab(); !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    // mutter names no Wayland window's place: there the page's colour is
    // looked for on the whole screen, against the view's size.
    const bool placed = SessionDesktop::cannotList().isEmpty();
    const QColor colour(32, 160, 96);
    const QString title = QStringLiteral("Coloured page");
    const QString address = Web::addressOf(Web::LinkId::InternetResult);
    const QString path
        = QUrl(address).path().isEmpty() ? QStringLiteral("/") : QUrl(address).path();
    m_server->addPage(path, title,
        QStringLiteral("<style>html, body { margin: 0; height: 100%; background: rgb(%1, %2, %3); "
                       "}</style>")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue()));
    Web::Testing::setSiteHost(Web::Site::Results, m_server->host());

    namedChild<QAction>(*m_main, QStringLiteral("mnuInternetResult"))->trigger();
    QWidget* browser = BrowserLoader::window();
    QVERIFY(browser != nullptr);
    SessionDesktop::Window view;
    const qint64 self = QCoreApplication::applicationPid();
    if (placed)
        QTRY_VERIFY_WITH_TIMEOUT((view = SessionDesktop::find(self, title)).id != 0, PageWait);
    if (onSway())
        QCOMPARE(ours(title).appId, AppId);

    // The page on screen: the view's part of the window, as the desktop
    // shows it.
    auto* page = namedChild<QWidget>(*browser, QStringLiteral("webView"));
    const auto share = [&] {
        const QRect area(page->mapTo(browser, QPoint(0, 0)), page->size());
        if (!placed) {
            const QImage screen = SessionDesktop::grab({}, browser->screen()->geometry());
            return colourShare(screen, colour, 4) * screen.width() * screen.height()
                / (double(area.width()) * area.height());
        }
        // Where the desktop placed the window may still change as it opens.
        view = SessionDesktop::find(self, title);
        return colourShare(SessionDesktop::grab(view, area), colour, 4);
    };
    // sway tiles the resizable browser over the whole screen; the main
    // window floats above a part of it. Elsewhere the browser opens in
    // front of the main window.
    // A screen cast takes a quarter of a second: the wait is in real time
    // (QTRY's counts only its pauses).
    double last = 0;
    (void)QTest::qWaitFor([&] { return (last = share()) > 0.75; }, PageWait);
    QVERIFY2(last > 0.75,
        qPrintable(QStringLiteral("the page's colour covers %1 of the view").arg(last)));
}

// The question is the main window's box: its toplevel names the main
// window's as its parent, in the program's Wayland trace.
void tst_wayland::checkBoxIsTheMainWindowsChild(QProcess& program)
{
    // The trace names an object "xdg_toplevel@12" (libwayland before 1.23)
    // or "xdg_toplevel#12".
    // What the program wrote may still be on its way through the pipe when
    // the compositor already shows the box: it is read until both titles
    // are there.
    const QString& said = m_programSaid;
    const QString object = QStringLiteral("xdg_toplevel[@#]");
    const auto toplevelTitled = [&](const QString& title) {
        const QRegularExpression set(QStringLiteral("%1(\\d+)\\.set_title\\(\"%2\"\\)")
                                         .arg(object, QRegularExpression::escape(title)));
        return set.match(said).captured(1);
    };
    QString main;
    QString box;
    const bool titled = QTest::qWaitFor(
        [&] {
            readProgram(program);
            main = toplevelTitled(MainTitle);
            box = toplevelTitled(QStringLiteral("* QUESTION *"));
            return !main.isEmpty() && !box.isEmpty();
        },
        Wait);
    if (!titled) {
        QStringList titles;
        for (const QString& line : said.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("set_title")))
                titles << line;
        }
        QFAIL(qPrintable(QStringLiteral("no titles in the program's Wayland messages (%1 bytes; "
                                        "its titles: %2)")
                             .arg(said.size())
                             .arg(titles.join(QLatin1Char('\n')))));
    }
    const QRegularExpression parent(
        QStringLiteral("%1%2\\.set_parent\\(%1%3\\)").arg(object, box, main));
    QVERIFY2(said.contains(parent),
        qPrintable(QStringLiteral("toplevel %1 is not made a child of %2").arg(box, main)));
}

void tst_wayland::readProgram(QProcess& program)
{
    const QString text = QString::fromLocal8Bit(program.readAllStandardError());
    m_programSaid += text;
    m_trace.add(text);
}

void tst_wayland::exitFromTheKeyboardEndsTheProgram()
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // Where the desktop lists no windows, the program's own trace names them.
    const bool fromTrace = wayland && !SessionDesktop::cannotList().isEmpty();
    if (const QString cannot = whyNot(
            { fromTrace ? QString() : SessionDesktop::cannotList(), SessionDesktop::cannotType() });
        !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    m_programSaid.clear();
    m_trace = {};
    QVERIFY(SessionDesktop::readyToType());
    // The program itself, as a user starts it, with what it says to the
    // compositor written to its error output.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (wayland)
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RUVUD_PROGRAM), QStringList());
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const auto theirs = [&](const QString& title) {
        if (!fromTrace)
            return SessionDesktop::find(program.processId(), title);
        readProgram(program);
        return m_trace.find(title);
    };
    const auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });
    // KWin keeps a new window of another program from taking the keyboard
    // from this one's: the user clicks it first.
    QTRY_VERIFY_WITH_TIMEOUT(theirs(MainTitle).id != 0, Wait);
    if (!theirs(MainTitle).focused)
        SessionDesktop::focus(theirs(MainTitle));
    QTRY_VERIFY_WITH_TIMEOUT(theirs(MainTitle).focused, Wait);

    // File > Exit from the keyboard: the question comes up over the main
    // window. The File menu is open before its item's key goes: on Wayland
    // the program asks for a popup (its trace), on X11 the X server shows
    // one more override-redirect window.
    const auto menus = [&] {
        if (!wayland)
            return qsizetype(SessionDesktop::menusShown());
        readProgram(program);
        return m_programSaid.count(QLatin1String(".get_popup("));
    };
    if (onSway()) {
        // sway takes a virtual keyboard away with the program that made it,
        // and the program's menu closes with it: both keys come from one.
        // The open menu takes the item's key however soon it comes.
        QVERIFY(SessionDesktop::type({ QStringLiteral("alt+f"), QStringLiteral("x") }));
    } else {
        const qsizetype menusBefore = menus();
        QVERIFY(SessionDesktop::type({ QStringLiteral("alt+f") }));
        QVERIFY2(QTest::qWaitFor([&] { return menus() > menusBefore; }, Wait),
            "the File menu did not open");
        QVERIFY(SessionDesktop::type({ QStringLiteral("x") }));
    }
    QTRY_VERIFY_WITH_TIMEOUT(theirs(QStringLiteral("* QUESTION *")).focused, Wait);
    if (wayland)
        checkBoxIsTheMainWindowsChild(program);
    if (QTest::currentTestFailed())
        return;

    // Yes is the default button: Enter ends the program, with status 0. On a
    // busy machine the compositor can drop a key of a new virtual keyboard,
    // and a program built with the sanitizers takes seconds to end: while the
    // question is still up, it gets the keyboard back and Enter again.
    const QString question = QStringLiteral("* QUESTION *");
    QDeadlineTimer deadline(3 * Wait);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        const SessionDesktop::Window box = theirs(question);
        if (box.id != 0) {
            if (!box.focused)
                SessionDesktop::focus(box);
            QVERIFY(SessionDesktop::type({ QStringLiteral("Return") }));
        }
        program.waitForFinished(Wait / 4);
    }
    if (program.state() != QProcess::NotRunning) {
        // What is on the screen of the program's, and what it said besides
        // its Wayland messages.
        QStringList shown;
        for (const QString& title : { MainTitle, question }) {
            if (const SessionDesktop::Window view = theirs(title); view.id != 0)
                shown << view.title + (view.focused ? QStringLiteral(" (focused)") : QString());
        }
        // Besides what it printed, the keyboard's messages and the windows
        // it titled or let go, from its Wayland trace.
        static const QRegularExpression trace(QStringLiteral("^\\[\\s*\\d+\\.\\d+\\]"));
        static const QRegularExpression telling(QStringLiteral(
            "wl_keyboard[@#]\\d+\\.(enter|leave|key)|set_title|\\.destroy\\(|\\.sync\\("));
        QStringList told;
        readProgram(program);
        const QString& rest = m_programSaid;
        for (const QString& line : rest.split(QLatin1Char('\n'))) {
            if (!line.isEmpty()
                && (!trace.match(line).hasMatch() || telling.match(line).hasMatch()))
                told << line;
        }
        // Where its threads are, where a debugger is at hand.
        QProcess debugger;
        debugger.start(QStringLiteral("gdb"),
            { QStringLiteral("-p"), QString::number(program.processId()), QStringLiteral("-batch"),
                QStringLiteral("-ex"), QStringLiteral("thread apply all bt 25") });
        if (debugger.waitForFinished(60000))
            told << QString::fromLocal8Bit(debugger.readAllStandardOutput());
        QFAIL(
            qPrintable(QStringLiteral("the program is still running; its windows: %1; it said: %2")
                           .arg(shown.join(QStringLiteral(", ")),
                               told.mid(told.size() - 41).join(QLatin1Char('\n')))));
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(theirs(MainTitle).id, 0, Wait);
}

RUVUD_TEST_MAIN(tst_wayland)
#include "tst_wayland.moc"
