#include <QProcess>
#include <QTest>

#include "support/testmain.h"

// File > Exit answered Yes in a real program run: it ends at once with
// status 0, with the help window open and without asking any window to close
// (the main window would refuse).
class TestExitProcess : public QObject
{
    Q_OBJECT

private slots:
    void endsWithHelpWindowOpen();
};

void TestExitProcess::endsWithHelpWindowOpen()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(RUVUD_EXIT_DRIVER), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool ended = program.waitForFinished(5000);
    if (!ended) {
        program.kill();
        program.waitForFinished(2000);
    }
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(ended, qPrintable(QStringLiteral("still running after Exit: ") + said));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(said,
        QStringLiteral("help window open\n"
                       "asked: Are you sure you want to exit?\n"
                       "close requests: 0\n"));
}

RUVUD_TEST_MAIN(TestExitProcess)
#include "tst_exitprocess.moc"
