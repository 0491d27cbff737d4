// The program's windows on the desktops most users run: GNOME's mutter
// (Wayland, and an X11 client through its Xwayland) and KDE's KWin (Wayland,
// and X11 on a private X server). What each shows is read from outside
// through its own interfaces: the X server for X11 clients, KWin's scripting
// interface on Wayland. Each row says where it cannot read what it checks.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "kwinprobe.h"
#include "mutterpointer.h"
#include "support/modalwatcher.h"
#include "luck/frmZelvo.h"
#include "platform/twips.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/luckslide.h"
#include "support/mainwindow.h"
#include "support/menuitem.h"
#include "support/testmain.h"
#include "support/windowopener.h"
#include "xprobe.h"

namespace {

constexpr int Wait = 10000;
const QString AppId = QStringLiteral("com.orvanesoftware.ruvudzelvo");
const QString MainTitle = QStringLiteral("Dalvent's Ruvud Zelvo Generator");
const QString LuckTitle = QStringLiteral("Add/Remove Zelvo");

// The luck-text window's designed outer heights, in twips.
constexpr int Collapsed = 3540;
constexpr int Expanded = 7340;
// Its designed frame: title bar and border above, border below.
constexpr int DesignedFrame = 330 + 45;

enum class Session { None, KWinX11, MutterX11, KWinWayland, MutterWayland };

Session session()
{
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const QString compositor = qEnvironmentVariable("RUVUD_COMPOSITOR");
    if (x11 && qEnvironmentVariable("RUVUD_WINDOW_MANAGER") == QLatin1String("kwin"))
        return Session::KWinX11;
    if (compositor == QLatin1String("mutter"))
        return x11 ? Session::MutterX11 : Session::MutterWayland;
    if (compositor == QLatin1String("kwin") && !x11)
        return Session::KWinWayland;
    return Session::None;
}

bool onX11()
{
    return session() == Session::KWinX11 || session() == Session::MutterX11;
}

bool onKWin()
{
    return session() == Session::KWinX11 || session() == Session::KWinWayland;
}

// The major version the session's compositor reports, 0 where it says none.
int compositorMajor()
{
    const Session now = session();
    const QString program = now == Session::KWinX11 ? QStringLiteral("kwin_x11")
        : now == Session::KWinWayland               ? QStringLiteral("kwin_wayland")
                                                    : QStringLiteral("mutter");
    static const QRegularExpression number(QStringLiteral("\\b(\\d+)\\.\\d+"));
    const auto ask = [](const QString& binary) {
        QProcess version;
        version.start(binary, { QStringLiteral("--version") });
        if (!version.waitForFinished(30000))
            return 0;
        return number.match(QString::fromLocal8Bit(version.readAllStandardOutput()))
            .captured(1)
            .toInt();
    };
    if (const int major = ask(program); major != 0)
        return major;
    // KWin's binary carries a file capability that a sandbox may refuse to
    // run (as the lane script finds): a copy without it answers.
    QTemporaryDir folder;
    const QString copy = folder.filePath(program);
    if (!folder.isValid() || !QFile::copy(QStandardPaths::findExecutable(program), copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner))
        return 0;
    return ask(copy);
}

XProbe::Window xid(QWidget* window)
{
    return static_cast<XProbe::Window>(window->winId());
}

// The compositor's lengths in the program's pixels, where the program is
// scaled (QT_SCALE_FACTOR).
QRect unscaled(const QRect& r)
{
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    return { qRound(r.x() / scale), qRound(r.y() / scale), qRound(r.width() / scale),
        qRound(r.height() / scale) };
}

// A window as the desktop shows it: its frame and its client area on screen.
struct Shown {
    QRect frame;
    QRect client;

    // The height the program sizes the window to, title bar included. On
    // Wayland KWin draws the title bar where the program cannot measure it
    // (the toolkit reports no frame), so the program sizes the window for the
    // designed frame. KWin 6.7's Breeze frame (a 36 px title bar, no border
    // below: 24 px at a scale of 1.5) leaves the window 1 px lower than
    // designed, where KWin 5.27's and 6.3's matched. So on KWin's Wayland
    // session this is the client area in the designed frame.
    int outerHeight() const;
};

int Shown::outerHeight() const
{
    if (session() == Session::KWinWayland && !frame.isEmpty())
        return client.height() + Twips::toPixels(DesignedFrame);
    return frame.height();
}

} // namespace

class tst_gnomekde : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // First: the luck-text window's first opening in this run.
    void luckTextOpensAtItsHeights();
    void titlesAndAppId();
    void fixedWindowKeepsItsSizeWhenForced();
    void expandedLuckTextStaysOnScreen();
    void boxStaysWhereItIsOnAClickOnItsOwner();

private:
    // What the desktop shows of the window with this title; an empty frame
    // where it shows none, or where the session cannot say.
    Shown shown(QWidget* window);
    // Opens the luck-text window the first time in this process and runs
    // `check` on it, then closes it.
    void withLuckText(const std::function<void(frmZelvo&)>& check);

    std::unique_ptr<XProbe> m_x;
    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<WindowOpener> m_windows;
};

void tst_gnomekde::initTestCase()
{
    if (session() == Session::None)
        QSKIP("not on GNOME or KDE: run through scripts/with-wayland.sh --mutter or --kwin, or "
              "scripts/with-desktop.sh --kwin");
    qInfo("compositor major version %d", compositorMajor());
    if (onX11()) {
        m_x = std::make_unique<XProbe>();
        QVERIFY2(m_x->connected(), "the X display does not answer");
    }
    if (onKWin())
        QVERIFY2(KWinProbe::available(), "KWin does not answer on the session bus");
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_windows = std::make_unique<WindowOpener>(*m_main);
}

void tst_gnomekde::cleanup()
{
    m_windows->closeAll();
}

void tst_gnomekde::cleanupTestCase()
{
    frmZelvo::destroyInstance();
    m_windows.reset();
    m_main.reset();
}

Shown tst_gnomekde::shown(QWidget* window)
{
    if (onX11()) {
        if (!m_x->viewable(xid(window)))
            return {};
        const QRect client = m_x->geometry(xid(window));
        return { client + m_x->frameExtents(xid(window)), client };
    }
    if (session() == Session::KWinWayland) {
        const KWinProbe::View view = KWinProbe::ours(window->windowTitle());
        return { unscaled(view.frame), unscaled(view.client) };
    }
    return {};
}

void tst_gnomekde::withLuckText(const std::function<void(frmZelvo&)>& check)
{
    QTimer::singleShot(0, this, [&] {
        frmZelvo* window = frmZelvo::existing();
        if (window != nullptr && QTest::qWaitForWindowExposed(window))
            check(*window);
        if ((window = frmZelvo::existing()))
            window->close();
    });
    triggerNow(namedChild<QAction>(*m_main, QStringLiteral("mnuFileZelvo")), m_main.get());
}

void tst_gnomekde::titlesAndAppId()
{
    if (session() == Session::MutterWayland)
        QSKIP("mutter has no interface that lists Wayland windows");
    QTRY_COMPARE_WITH_TIMEOUT(shown(m_main.get()).client.size(), m_main->size(), Wait);
    if (onX11()) {
        QCOMPARE(m_x->name(xid(m_main.get())), MainTitle);
    } else {
        const KWinProbe::View view = KWinProbe::ours(MainTitle);
        QCOMPARE(view.title, MainTitle);
        QCOMPARE(view.appId, AppId);
    }
    QString luckTitle;
    withLuckText([&](frmZelvo& window) {
        (void)QTest::qWaitFor([&] { return !shown(&window).frame.isEmpty(); }, Wait);
        luckTitle = onX11() ? m_x->name(xid(&window)) : KWinProbe::ours(LuckTitle).title;
    });
    QCOMPARE(luckTitle, LuckTitle);
}

// A resize that the window manager forces (a window rule that forces a size,
// a tiling script) on a window of a fixed size: the window keeps its size.
void tst_gnomekde::fixedWindowKeepsItsSizeWhenForced()
{
    if (!onKWin())
        QSKIP("mutter offers no way to force a window's size from outside");
    const QSize fixed = m_main->size();
    QTRY_COMPARE_WITH_TIMEOUT(shown(m_main.get()).client.size(), fixed, Wait);
    const Shown before = shown(m_main.get());
    QVERIFY(KWinProbe::forceSize(MainTitle, before.frame.size() + QSize(100, 60)));
    // The window manager's resize reaches the program, which answers it.
    QTest::qWait(500);
    QTRY_COMPARE_WITH_TIMEOUT(shown(m_main.get()).client.size(), fixed, Wait);
    QCOMPARE(m_main->size(), fixed);
    QCOMPARE(m_main->windowHandle()->size(), fixed);
}

// The luck-text window at its first opening in a run, and its slide: outer
// heights (title bar included) as designed, in whole steps.
void tst_gnomekde::luckTextOpensAtItsHeights()
{
    if (session() == Session::MutterWayland)
        QSKIP("mutter has no interface that reads a Wayland window's frame");
    if (frmZelvo::existing() != nullptr)
        QSKIP("the luck-text window was opened before in this run");
    LuckSlide design { .collapsed = Twips::toPixels(Collapsed),
        .expanded = Twips::toPixels(Expanded),
        .frameTop = Twips::toPixels(3360), // Frame1, below the buttons
        .steps = {} };
    for (int twips = Collapsed; twips < Expanded - 5 + 100; twips += 100)
        design.steps << Twips::toPixels(twips);
    design.steps << 0; // a moment in which the window is not shown yet
    QStringList problems;
    withLuckText([&](frmZelvo& window) {
        const auto client = [&] { return shown(&window).client.height(); };
        const auto outer = [&] { return shown(&window).outerHeight(); };
        // Framed first, then at its height.
        (void)QTest::qWaitFor([&] { return !shown(&window).frame.isEmpty(); }, Wait);
        if (!QTest::qWaitFor([&] { return outer() == design.collapsed; }, Wait)) {
            problems << QStringLiteral("opened %1 px high (client area %2 px), not %3 px")
                            .arg(outer())
                            .arg(client())
                            .arg(design.collapsed);
            return;
        }
        problems += slideLuckText(window, design, 2, 5, outer, client);
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// Expanded, the luck-text window stays on the screen: it grows from where
// the window manager placed it.
void tst_gnomekde::expandedLuckTextStaysOnScreen()
{
    if (session() == Session::MutterWayland)
        QSKIP("mutter has no interface that reads a Wayland window's position");
    const QRect screen
        = onX11() ? m_main->screen()->availableGeometry() : unscaled(KWinProbe::screen());
    QVERIFY(!screen.isEmpty());
    QString problem;
    withLuckText([&](frmZelvo& window) {
        (void)QTest::qWaitFor([&] { return !shown(&window).frame.isEmpty(); }, Wait);
        auto* timer = namedChild<QTimer>(window, QStringLiteral("Timer1"));
        QTest::mouseClick(
            namedChild<QLabel>(window, QStringLiteral("lblinstruct")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !timer->isActive(); }, Wait)) {
            problem = QStringLiteral("the slide did not stop");
            return;
        }
        // Expanded, and on the screen (a window placed anew is shown again).
        const int expanded = Twips::toPixels(Expanded);
        QRect frame;
        (void)QTest::qWaitFor(
            [&] {
                const Shown now = shown(&window);
                frame = now.frame;
                return now.outerHeight() == expanded && screen.contains(frame);
            },
            Wait);
        if (!screen.contains(frame))
            problem = QStringLiteral("expanded at (%1, %2) %3x%4, past the screen's %5x%6")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(screen.width())
                          .arg(screen.height());
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

namespace {

// Where the pointer came into a window, in the window's own pixels, and
// whether a click reached it (the click itself is kept from its controls).
class PointerWatcher : public QObject
{
public:
    explicit PointerWatcher(QWindow* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    bool entered = false;
    bool pressed = false;
    QPoint at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            entered = true;
            at = static_cast<QEnterEvent*>(event)->position().toPoint();
            return false;
        case QEvent::MouseMove:
            entered = true;
            at = static_cast<QMouseEvent*>(event)->position().toPoint();
            return false;
        case QEvent::MouseButtonPress:
            pressed = true;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QWindow* m_window;
};

// How many times a window was hidden (mapped anew counts once).
class HideCounter : public QObject
{
public:
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

// A click on the main window while a box of it is up: mutter keeps the box
// above its owner by itself, and the box is neither moved nor mapped anew.
// Where the toolkit tells mutter that the box is modal (the dialog protocol,
// which mutter 48 and Qt 6.8 speak, and mutter 43 and Qt 6.4 do not), mutter
// keeps the keyboard on the box; otherwise it gives it to the window clicked
// and refuses the box's request for it (a click on the box gives it back).
void tst_gnomekde::boxStaysWhereItIsOnAClickOnItsOwner()
{
    if (session() != Session::MutterWayland)
        QSKIP("the pointer is driven through mutter's remote-desktop interface: runs on GNOME's "
              "Wayland session");
    MutterPointer pointer;
    QVERIFY2(pointer.started(), qPrintable(pointer.problem()));
    // The main window's place on the screen, where the pointer comes into it.
    QPoint origin;
    {
        PointerWatcher watcher(m_main->windowHandle());
        bool found = false;
        for (int y = 20; y < 1024 && !found; y += 40) {
            for (int x = 20; x < 1280 && !found; x += 40) {
                QVERIFY2(pointer.moveTo({ x, y }), qPrintable(pointer.problem()));
                found = QTest::qWaitFor([&] { return watcher.entered; }, 20);
                if (found) {
                    (void)QTest::qWaitFor([] { return false; }, 100); // the last motion
                    origin = QPoint(x, y) - watcher.at;
                }
            }
        }
        QVERIFY2(found, "the pointer never came into the main window");
        // The session's clicks reach the program.
        QVERIFY2(pointer.moveTo(origin + QPoint(m_main->width() / 2, m_main->height() / 2))
                && pointer.click(),
            qPrintable(pointer.problem()));
        QVERIFY2(QTest::qWaitFor([&] { return watcher.pressed; }, Wait),
            "a click through the remote desktop did not reach the main window");
    }
    // Near its top left corner, away from a box centred on it.
    const QPoint onMain = origin + QPoint(12, 12);

    struct Result {
        bool activeFirst = false;
        bool offTheBox = false;
        bool ownerActivated = false;
        bool boxKeptKeyboard = false;
        int hides = -1;
        QString problem;
    };
    QList<Result> results;
    {
        ModalWatcher<Result> watcher({}, [&](QWidget* box) {
            Result result;
            result.activeFirst = QTest::qWaitFor([&] { return box->isActiveWindow(); }, Wait);
            HideCounter counter;
            box->installEventFilter(&counter);
            if (!pointer.moveTo(onMain)) {
                result.problem = pointer.problem();
                return result;
            }
            result.offTheBox = QTest::qWaitFor([&] { return !box->underMouse(); }, Wait);
            if (!pointer.click()) {
                result.problem = pointer.problem();
                return result;
            }
            // The window clicked is activated at once where mutter lets it be.
            result.ownerActivated = QTest::qWaitFor([&] { return !box->isActiveWindow(); }, 2000);
            QTest::qWait(800); // a box mapped anew would be by now
            result.boxKeptKeyboard = !result.ownerActivated && box->isActiveWindow();
            result.hides = counter.hides;
            box->removeEventFilter(&counter);
            return result;
        });
        m_windows->open(QStringLiteral("about"));
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.seen.isEmpty(), Wait);
        results = watcher.seen;
    }
    const Result& result = results.first();
    QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
    QVERIFY2(result.activeFirst, "the box did not get the keyboard");
    QVERIFY2(result.offTheBox, "the box lies over the main window's corner");
    qInfo("mutter %d: %s", compositorMajor(),
        result.ownerActivated ? "the click activated the main window"
                              : "the box kept the keyboard");
    QVERIFY2(result.ownerActivated || result.boxKeptKeyboard,
        "after the click neither the main window nor the box has the keyboard");
    QCOMPARE(result.hides, 0);
}

RUVUD_TEST_MAIN(tst_gnomekde)
#include "tst_gnomekde.moc"
