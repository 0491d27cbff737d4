#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include "support/cupsscheduler.h"
#include "support/emptyfolders.h"
#include "support/testmain.h"

// The program keeps nothing between runs: a run of it, with its home, every
// desktop data and configuration folder, its temporary folder and its working
// folder pointed at empty folders, leaves nothing of its own there: a whole
// run ended by File > Exit, and runs ended by each signal a user sends while
// the browser is open on pages that use every kind of storage a page has.
// What another program made meanwhile stays.
class TestNoFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runLeavesNothing_data();
    void runLeavesNothing();

private:
    CupsScheduler m_cups;
};

namespace {

// What the system's libraries may keep in these folders, with the reason.
// Nothing of the program's own, and nothing the web engine keeps for a profile.
struct Allowed {
    const char* path; // relative to the root: the entry itself and anything below it
    const char* reason;
};

const Allowed AllowedEntries[] = {
    { "cache/fontconfig",
        "fontconfig's cache of the system fonts, kept for every program that uses fonts" },
};

const Allowed* allowance(const QString& relative)
{
    for (const Allowed& entry : AllowedEntries) {
        const QString path = QLatin1String(entry.path);
        if (relative == path || relative.startsWith(path + u'/'))
            return &entry;
    }
    return nullptr;
}

} // namespace

void TestNoFiles::initTestCase()
{
    // The scheduler's own folder is outside the folders the run gets.
    RUVUD_START_CUPS_OR_SKIP(m_cups);
}

void TestNoFiles::runLeavesNothing_data()
{
    QTest::addColumn<int>("endingSignal"); // 0: the run ends by File > Exit
    // What the run meets besides: nothing, "emptyHome", "foreignDatabase"
    // (another program makes ~/.pki/nssdb), "printStall" (the printing
    // system never answers the page's submission), "stall" (the interface
    // thread is stuck when the signal comes).
    QTest::addColumn<QString>("variant");
    QTest::newRow("every command, then File > Exit") << 0 << QString();
    QTest::newRow("SIGTERM with the browser open") << int(SIGTERM) << QString();
    QTest::newRow("SIGINT with the browser open") << int(SIGINT) << QString();
    QTest::newRow("SIGHUP with the browser open") << int(SIGHUP) << QString();
    QTest::newRow("SIGQUIT with the browser open") << int(SIGQUIT) << QString();
    QTest::newRow("SIGTERM with the interface thread stuck")
        << int(SIGTERM) << QStringLiteral("stall");
    // The engine then keeps its certificate database in the temporary folder.
    QTest::newRow("HOME empty, File > Exit") << 0 << QStringLiteral("emptyHome");
    QTest::newRow("certificate database made by another program, File > Exit")
        << 0 << QStringLiteral("foreignDatabase");
    QTest::newRow("Print stalls at the submission, then File > Exit")
        << 0 << QStringLiteral("printStall");
    // Shorter runs: the browser on one page, then File > Exit.
    QTest::newRow("HOME on a full file system, an https page") << 0 << QStringLiteral("fullHome");
    QTest::newRow("XDG_RUNTIME_DIR unset, a page asks for the camera")
        << 0 << QStringLiteral("noRuntime");
    QTest::newRow("a page asks for the camera and the microphone") << 0 << QStringLiteral("camera");
}

namespace {

// How this test may mount a file system of its own that no other process
// sees: in a private mount namespace, as root or as the root of a user
// namespace; empty where neither is allowed.
QStringList privateMountCommand()
{
    for (const QStringList& command :
        { QStringList { "unshare", "--mount", "--propagation", "private" },
            QStringList { "unshare", "--user", "--map-root-user", "--mount" } }) {
        QProcess probe;
        probe.start(command.first(), command.mid(1) + QStringList { "true" });
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return command;
    }
    return {};
}

// Runs the driver with its home on a small file system that is full: a
// tmpfs filled up, in a private mount namespace, which goes with the run;
// before it goes, what is left in the home besides the filling is printed
// as lines "left: home/<path>".
const char FullHomeScript[] = R"(home=$1; shift
mount -t tmpfs -o size=256k,mode=0700 tmpfs "$home" || exit 97
dd if=/dev/zero of="$home/.filling" bs=4k 2>/dev/null
"$@"; status=$?
find "$home" -mindepth 1 ! -path "$home/.filling" | sed "s|^$home|left: home|"
exit $status
)";

} // namespace

void TestNoFiles::runLeavesNothing()
{
    QFETCH(int, endingSignal);
    QFETCH(QString, variant);
    const bool emptyHome = variant == QLatin1String("emptyHome");
    const bool foreignDatabase = variant == QLatin1String("foreignDatabase");
    const bool printStall = variant == QLatin1String("printStall");
    const bool fullHome = variant == QLatin1String("fullHome");
    QStringList mount;
    if (fullHome) {
        mount = privateMountCommand();
        if (mount.isEmpty())
            QSKIP("no private mount namespace here (unshare --mount, as root or in a user "
                  "namespace), so no full file system for the home");
    }
    const bool terminated = endingSignal != 0;
    const EmptyFolders folders;
    QVERIFY(folders.isValid());
    QProcessEnvironment env = folders.environment();
    m_cups.useIn(env);
    env.insert(QStringLiteral("RUVUD_SCENARIO_CUPS_SPOOL"), m_cups.spoolPath());
    if (terminated)
        env.insert(QStringLiteral("RUVUD_SCENARIO_UNTIL_TERM"), QStringLiteral("1"));
    if (variant == QLatin1String("stall")) {
        // The https page alone, for its certificate database.
        env.insert(QStringLiteral("RUVUD_SCENARIO_STALL"), QStringLiteral("1"));
        env.insert(QStringLiteral("RUVUD_SCENARIO_PAGE"), QStringLiteral("https"));
    }
    if (emptyHome)
        env.insert(QStringLiteral("HOME"), QString());
    if (printStall) {
        QString problem;
        QVERIFY2(m_cups.startStallingSocket(&problem), qPrintable(problem));
        env.insert(QStringLiteral("CUPS_SERVER"), m_cups.stallingSocketPath());
        env.insert(QStringLiteral("RUVUD_SCENARIO_PRINT_STALL"), QStringLiteral("1"));
    }
    if (fullHome)
        env.insert(QStringLiteral("RUVUD_SCENARIO_PAGE"), QStringLiteral("https"));
    if (variant == QLatin1String("noRuntime") || variant == QLatin1String("camera"))
        env.insert(QStringLiteral("RUVUD_SCENARIO_PAGE"), QStringLiteral("camera"));
    if (variant == QLatin1String("noRuntime"))
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // Made while the browser is open, before its first https page.
    const QString foreign = folders.path("home") + QStringLiteral("/.pki/nssdb/another-program");
    if (foreignDatabase)
        env.insert(QStringLiteral("RUVUD_SCENARIO_FOREIGN_FILE"), foreign);

    const qsizetype printedBefore = m_cups.jobDocuments().size();
    QProcess program;
    // SIGQUIT would leave a core file of its own.
    program.setChildProcessModifier([] {
        const rlimit none = { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &none);
    });
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folders.path("work"));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    if (fullHome) {
        program.start(mount.first(),
            mount.mid(1)
                + QStringList { "sh", "-c", QString::fromLatin1(FullHomeScript), "sh",
                    folders.path("home"), QStringLiteral(RUVUD_SCENARIO_DRIVER) });
    } else {
        program.start(QStringLiteral(RUVUD_SCENARIO_DRIVER), {});
    }
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    QByteArray printed;
    if (terminated) {
        // The driver says when its pages are open; then the run is ended.
        QDeadlineTimer deadline(50000);
        while (!printed.contains('\n') && !deadline.hasExpired()
            && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            printed += program.readAllStandardOutput();
        }
        if (printed.startsWith("waiting"))
            ::kill(static_cast<pid_t>(program.processId()), endingSignal);
    }
    const bool ended = program.waitForFinished(50000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    printed += program.readAllStandardOutput();
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    const bool succeeded = terminated
        // Ended by that signal, not by the alarm that backs the clean-up up.
        ? ended && printed.startsWith("waiting") && program.exitStatus() == QProcess::CrashExit
            && program.exitCode() == endingSignal
        : ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    if (!succeeded) {
        // In full: a failure message of the test is cut short.
        qInfo().noquote() << "what the run printed:\n" + QString::fromLocal8Bit(printed) + said;
    }
    QStringList failedSteps;
    for (const QString& line : said.split(u'\n')) {
        if (line.startsWith(QLatin1String("FAILED ")))
            failedSteps << line;
    }
    QVERIFY2(ended, "the run did not end; its output is above");
    QVERIFY2(succeeded,
        qPrintable(QStringLiteral("the run failed (status %1); its output is above\n%2")
                       .arg(program.exitCode())
                       .arg(failedSteps.join(u'\n'))));
    const bool printsAPage = variant.isEmpty() || foreignDatabase || emptyHome;
    if (!terminated)
        QCOMPARE(m_cups.jobDocuments().size(), printedBefore + (printsAPage ? 1 : 0));

    if (foreignDatabase)
        QVERIFY2(QFileInfo::exists(foreign), "the certificate database of another program went");

    // Everything below the root, except the folders made above and what the
    // other program made.
    QStringList entries = folders.leftovers();
    // What was left on the full file system, as the run listed it.
    for (const QString& line : QString::fromLocal8Bit(printed).split(u'\n')) {
        if (line.startsWith(QLatin1String("left: ")))
            entries << line.mid(6);
    }
    if (foreignDatabase)
        entries.removeIf([](const QString& entry) { return entry.startsWith("home/.pki"); });
    QStringList listing, unexpected;
    for (const QString& relative : entries) {
        const QFileInfo entry(folders.filePath(relative));
        const QString kind = entry.isSymLink() ? QStringLiteral("link")
            : entry.isDir()                    ? QStringLiteral("folder")
                                               : QStringLiteral("%1 bytes").arg(entry.size());
        if (const Allowed* allowed = allowance(relative)) {
            listing << QStringLiteral("  allowed  %1 (%2): %3")
                           .arg(relative, kind, QLatin1String(allowed->reason));
        } else {
            listing << QStringLiteral("  FOUND    %1 (%2)").arg(relative, kind);
            unexpected << relative;
        }
    }
    if (!listing.isEmpty()) {
        // In full here: a failure message of the test is cut short.
        qInfo().noquote() << "what the run left in its folders:\n" + listing.join(u'\n');
    }
    QVERIFY2(unexpected.isEmpty(),
        qPrintable(QStringLiteral("the run left %1 files and folders of its own, the first %2; "
                                  "the whole listing is above")
                       .arg(unexpected.size())
                       .arg(unexpected.value(0))));
}

RUVUD_TEST_MAIN(TestNoFiles)
#include "tst_nofiles.moc"
