#include <QProcess>
#include <QTest>

#include "support/testmain.h"

// File > Exit answered Yes in a real program run: it ends at once with
// status 0, with the help window open and without asking any window to close
// (the main window would refuse). Without a display the program says so and
// ends with status 1.
namespace {

// Whether the program ends within the time; one that does not is ended.
bool endsWithin(QProcess& program, int milliseconds)
{
    if (program.waitForFinished(milliseconds))
        return true;
    program.kill();
    program.waitForFinished(2000);
    return false;
}

} // namespace

class TestExitProcess : public QObject
{
    Q_OBJECT

private slots:
    void endsWithHelpWindowOpen();
    void withoutDisplaySaysSo_data();
    void withoutDisplaySaysSo();
};

void TestExitProcess::endsWithHelpWindowOpen()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(RUVUD_EXIT_DRIVER), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool ended = endsWithin(program, 5000);
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(ended, qPrintable(QStringLiteral("still running after Exit: ") + said));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(said,
        QStringLiteral("help window open\n"
                       "asked: Are you sure you want to exit?\n"
                       "close requests: 0\n"));
}

void TestExitProcess::withoutDisplaySaysSo_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("no DISPLAY, no platform named") << QString() << QString();
    QTest::newRow("xcb, no DISPLAY") << "xcb" << QString();
    QTest::newRow("xcb, a display nobody serves") << "xcb"
                                                  << ":64999";
}

void TestExitProcess::withoutDisplaySaysSo()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RUVUD_PROGRAM), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool ended = endsWithin(program, 10000);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(ended, qPrintable(said));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(said.contains(QLatin1String("no display was found")), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("Reinstalling")), qPrintable(said));
}

RUVUD_TEST_MAIN(TestExitProcess)
#include "tst_exitprocess.moc"
