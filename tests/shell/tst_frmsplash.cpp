#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "games/randomsource.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "support/testmain.h"

class TestFrmSplash : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void layoutAndTexts();
    void reseedsOnLoad();
    void handsOverAfterThreeSeconds();
    void clicksAndKeysDoNotHasten();
    // Ends the event loops for good, so it runs last.
    void closedBeforeHandOverEndsTheProgram();
};

void TestFrmSplash::cleanup()
{
    delete frmmain::instance();
}

void TestFrmSplash::layoutAndTexts()
{
    frmSplash splash;
    QVERIFY(splash.windowFlags() & Qt::SplashScreen);
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.size(), QSize(492, 283));
    QCOMPARE(splash.findChild<QLabel*>("lblPlatform")->text(), QStringLiteral("Windows9'X 'NT & '2000"));
    QCOMPARE(splash.findChild<QLabel*>("lblCompanyProduct")->text(), QStringLiteral("Dalvent's Ruvud Zelvo"));
    QCOMPARE(splash.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version 1.0"));
    QCOMPARE(splash.findChild<QLabel*>("lblCompany")->text(), QStringLiteral("Orvane Software Inc."));
    QCOMPARE(splash.findChild<QLabel*>("lblWarning")->text(), QString());
    // Right-aligned labels that size themselves keep their right edge.
    auto* version = splash.findChild<QLabel*>("lblVersion");
    QCOMPARE(version->geometry().right() + 1, 5580 / 15 + 1275 / 15);
}

void TestFrmSplash::reseedsOnLoad()
{
    const auto before = Random::reseedCount();
    frmSplash splash;
    QCOMPARE(Random::reseedCount(), before + 1);
    splash.Form_Activate();
    QCOMPARE(Random::reseedCount(), before + 2);
}

void TestFrmSplash::handsOverAfterThreeSeconds()
{
    QElapsedTimer clock;
    clock.start();
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::qWait(2700);
    QVERIFY(frmmain::instance() == nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(frmmain::instance() != nullptr && frmmain::instance()->isVisible(), 6000);
    QVERIFY(clock.elapsed() >= frmSplash::HandOverMs);
    QCOMPARE(frmmain::instance()->visiblePanel(), 0);
    QTRY_VERIFY(splash.isNull());
}

void TestFrmSplash::clicksAndKeysDoNotHasten()
{
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Return);
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::qWait(200);
    QVERIFY(frmmain::instance() == nullptr);
    QVERIFY(!splash.isNull());
    delete splash;
}

void TestFrmSplash::closedBeforeHandOverEndsTheProgram()
{
    auto* splash = new frmSplash;
    splash->show();
    QEventLoop loop;
    QTimer::singleShot(0, splash, [splash] { splash->close(); });
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
    QCOMPARE(loop.exec(), 0);
    QVERIFY(frmmain::instance() == nullptr);
    delete splash;
}

RUVUD_TEST_MAIN(TestFrmSplash)
#include "tst_frmsplash.moc"
