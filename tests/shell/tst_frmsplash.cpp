/*
 * Drives the splash window in two settings: bare, to check its look and its reseeding, and owned
 * by a Startup::Program, to check how it gives way to the main window. With a Program, a tick of
 * Timer1 leads to handOverDue, by which time the main window is visible, and then to the
 * destruction of the splash. Tests that wait for that hold the splash in a QPointer, which turns
 * null by itself. Closing the splash before the tick ends the event loop with no main window made.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "app/startup.h"
#include "platform/randomsource.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "support/designtable.h"
#include "support/findchild.h"
#include "support/testmain.h"

using Design::Back;
using Design::Kind;

class TestFrmSplash : public QObject
{
    Q_OBJECT

private slots:
    void looksAsDesigned();
    void reseedsOnLoad();
    void timerCountsThreeSecondsOnce();
    void handsOverAfterThreeSeconds();
    void clicksAndKeysDoNotHasten();
    // Ends the event loops for good, so it runs last.
    void closedBeforeHandOverEndsTheProgram();
};

void TestFrmSplash::looksAsDesigned()
{
    // The two right-aligned labels share one right edge, 6855: 3240 + 3615 for lblPlatform and
    // 5580 + 1275 for lblVersion. Moving or widening one means adjusting the other.
    const QList<Design::Control> design = {
        { .name = "Frame1",
            .kind = Kind::Frame,
            .left = 120,
            .top = 60,
            .width = 7080,
            .height = 4050,
            .border = true },
        { .name = "imgLogo",
            .kind = Kind::Picture,
            .container = "Frame1",
            .left = 600,
            .top = 555,
            .width = 1815,
            .height = 2385 },
        { .name = "Image1",
            .kind = Kind::Picture,
            .container = "Frame1",
            .left = 4440,
            .top = 1080,
            .width = 1560,
            .height = 825 },
        { .name = "lblCompanyProduct",
            .container = "Frame1",
            .left = 2595,
            .top = 465,
            .width = 3960,
            .height = 435,
            .sizedToText = true,
            .caption = "Dalvent's Ruvud Zelvo",
            .face = "Arial",
            .points = 18,
            .bold = true },
        { .name = "lblPlatform",
            .container = "Frame1",
            .left = 3240,
            .top = 2160,
            .width = 3615,
            .height = 360,
            .sizedToText = true,
            .caption = "Windows9'X 'NT && '2000",
            .face = "Arial",
            .points = 15.75,
            .bold = true,
            .alignment = Qt::AlignRight },
        { .name = "lblVersion",
            .container = "Frame1",
            .left = 5580,
            .top = 2640,
            .width = 1275,
            .height = 285,
            .sizedToText = true,
            .caption = "Version 1.0",
            .face = "Arial",
            .points = 12,
            .bold = true,
            .alignment = Qt::AlignRight },
        { .name = "lblCompany",
            .container = "Frame1",
            .left = 4560,
            .top = 3270,
            .width = 2415,
            .height = 255,
            .caption = "Orvane Software Inc.",
            .face = "Arial" },
        { .name = "lblWarning",
            .container = "Frame1",
            .left = 360,
            .top = 3720,
            .width = 6375,
            .height = 195,
            .caption = "",
            .face = "Arial" },
    };

    frmSplash splash;
    splash.show();
    // The place on the screen is compared below, so the window must really be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    // Differences are gathered here and judged once at the end, so a single run reports them
    // together instead of stopping at the first.
    Design::Mismatches out;
    const QString w = QStringLiteral("frmSplash");
    Design::checkWindow(out, w, &splash, QString(), 7380, 4245);
    out.check(w, "background", QApplication::palette().color(QPalette::Button),
        splash.palette().color(QPalette::Window));
    out.check(w, "background filled", true, splash.autoFillBackground());
    // No title bar and no task-bar button: a frameless splash window.
    out.check(w, "splash window", true, splash.windowType() == Qt::SplashScreen);
    out.check(w, "no title bar", true, splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The available geometry leaves out task bars and docks, so this centre can differ from that
    // of the whole screen.
    out.check(w, "centre", splash.screen()->availableGeometry().center(),
        splash.frameGeometry().center());
    Design::checkControls(splash, design, out);
    QVERIFY2(out.isEmpty(), out.report().constData());
}

void TestFrmSplash::reseedsOnLoad()
{
    // The count belongs to the whole process and earlier tests raise it too, so only the steps
    // from here count: one for construction, one more for Form_Activate. The splash is never
    // shown, so no real activation adds to them.
    const auto before = Random::reseedCount();
    frmSplash splash;
    QCOMPARE(Random::reseedCount(), before + 1);
    splash.Form_Activate();
    QCOMPARE(Random::reseedCount(), before + 2);
}

void TestFrmSplash::timerCountsThreeSecondsOnce()
{
    Startup::Program program;
    QPointer<frmSplash> splash = program.splash();
    auto* timer = namedChild<QTimer>(*splash, QStringLiteral("Timer1"));
    // Enabled from the load, before the window is shown.
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(timer->isActive());
    // A coarse timer may be off by 5%, which at 3000 ms is 150 ms either way.
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    // Its tick switches it off: it never fires a second time.
    QSignalSpy shown(splash.data(), &frmSplash::handOverDue);
    // Called directly, so the test need not wait three seconds. The signal has to be out by the
    // time the call returns, and the splash has to outlive it, since its child timer is read next.
    splash->Timer1_Timer();
    QCOMPARE(shown.count(), 1);
    QVERIFY(!timer->isActive());
    // The splash may go only once the event loop runs again, which this wait lets it do.
    QTRY_VERIFY(splash.isNull());
    QVERIFY(program.mainWindow() != nullptr);
}

void TestFrmSplash::handsOverAfterThreeSeconds()
{
    // Started before the Program, whose construction starts the timer, so the measured time cannot
    // come out shorter than the timer's own.
    QElapsedTimer clock;
    clock.start();
    Startup::Program program;
    QPointer<frmSplash> splash = program.splash();
    // -1 means "not yet"; 0 would already satisfy the wait below.
    qint64 shownAfter = -1;
    connect(splash, &frmSplash::handOverDue, this, [&] {
        // Set before the checks: a failing QVERIFY leaves only this lambda, and the wait below
        // would otherwise run to its full 10 seconds.
        shownAfter = clock.elapsed();
        QVERIFY(program.mainWindow() != nullptr && program.mainWindow()->isVisible());
        QVERIFY(!splash.isNull()); // unloaded right after the main window shows
    });
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTRY_VERIFY_WITH_TIMEOUT(shownAfter >= 0, 10000);
    // Never early; a busy machine only makes it later.
    QVERIFY2(shownAfter >= 2500, qPrintable(QString::number(shownAfter)));
    // Panel 0 is the game menu.
    QCOMPARE(program.mainWindow()->visiblePanel(), 0);
    QTRY_VERIFY(splash.isNull());
}

void TestFrmSplash::clicksAndKeysDoNotHasten()
{
    Startup::Program program;
    QPointer<frmSplash> splash = program.splash();
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Return);
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_Space);
    // Lets anything the input may have queued run, so a hand-over set off by it would show in the
    // checks that follow.
    QCoreApplication::processEvents();
    QVERIFY(program.mainWindow() == nullptr);
    QVERIFY(!splash.isNull());
    // Still running: the input neither fired the timer early nor stopped it.
    QVERIFY(namedChild<QTimer>(*splash, QStringLiteral("Timer1"))->isActive());
}

void TestFrmSplash::closedBeforeHandOverEndsTheProgram()
{
    Startup::Program program;
    frmSplash* splash = program.splash();
    splash->show();
    QEventLoop loop;
    // Runs only once the loop below has started, so the quit that follows the close has a loop to
    // end. That gives exit code 0, while 99 marks the ten-second limit and fails the comparison.
    QTimer::singleShot(0, splash, [splash] { splash->close(); });
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
    QCOMPARE(loop.exec(), 0);
    QVERIFY(program.mainWindow() == nullptr);
}

RUVUD_TEST_MAIN(TestFrmSplash)
#include "tst_frmsplash.moc"
