#include <QProcess>
#include <QTest>

#include <sys/resource.h>

#include "support/emptyfolders.h"
#include "support/testmain.h"

// Where the web engine cannot start, a link says so in the browser's box and
// the program runs on: with too few files allowed open, and with the
// engine's helper or resources sent to a folder that does not exist. Each
// case runs the program in the scenario driver, in folders of its own.
class TestBrowserUnavailable : public QObject
{
    Q_OBJECT

private slots:
    void linkTellsAndTheProgramRunsOn_data();
    void linkTellsAndTheProgramRunsOn();
};

void TestBrowserUnavailable::linkTellsAndTheProgramRunsOn_data()
{
    QTest::addColumn<int>("fileLimit"); // 0: as this process has it
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("said"); // a part of the box's text
    // The engine ended the program at the first link with 48 files (SIGTRAP).
    QTest::newRow("at most 48 open files") << 48 << QString() << "files open at once";
    QTest::newRow("QTWEBENGINEPROCESS_PATH leads nowhere") << 0 << "QTWEBENGINEPROCESS_PATH"
                                                           << "QTWEBENGINEPROCESS_PATH";
    QTest::newRow("QTWEBENGINE_RESOURCES_PATH leads nowhere") << 0 << "QTWEBENGINE_RESOURCES_PATH"
                                                              << "QTWEBENGINE_RESOURCES_PATH";
}

void TestBrowserUnavailable::linkTellsAndTheProgramRunsOn()
{
    QFETCH(int, fileLimit);
    QFETCH(QString, variable);
    QFETCH(QString, said);
    const EmptyFolders folders;
    QVERIFY(folders.isValid());
    QProcessEnvironment env = folders.environment();
    env.insert(QStringLiteral("RUVUD_SCENARIO_BROWSER_REFUSED"), QStringLiteral("1"));
    if (!variable.isEmpty())
        env.insert(variable, folders.path("tmp") + QStringLiteral("/missing/QtWebEngineProcess"));
    QProcess program;
    program.setChildProcessModifier([fileLimit] {
        if (fileLimit > 0) {
            const rlimit files = { rlim_t(fileLimit), rlim_t(fileLimit) };
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
    });
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folders.path("work"));
    program.start(QStringLiteral(RUVUD_SCENARIO_DRIVER), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(ended, qPrintable(printed + errors));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
        qPrintable(QStringLiteral("status %1, signal or not: %2\n")
                       .arg(program.exitCode())
                       .arg(program.exitStatus() == QProcess::CrashExit)
            + printed + errors.right(3000)));
    QVERIFY2(
        printed.contains(QStringLiteral("told: ")) && printed.contains(said), qPrintable(printed));
    QCOMPARE(folders.leftovers().filter(QStringLiteral("ruvud-web")), QStringList());
}

RUVUD_TEST_MAIN(TestBrowserUnavailable)
#include "tst_browserunavailable.moc"
