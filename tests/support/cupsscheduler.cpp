#include "support/cupsscheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace

CupsScheduler::~CupsScheduler()
{
    stop();
}

void CupsScheduler::useInThisProcess() const
{
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

void CupsScheduler::useIn(QProcessEnvironment& environment) const
{
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    environment.remove(QStringLiteral("LPDEST"));
    environment.remove(QStringLiteral("PRINTER"));
}

QString CupsScheduler::socketPath() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

bool CupsScheduler::start(QString* why)
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin") });
    if (cupsd.isEmpty()) {
        *why = QStringLiteral("cupsd is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir dir(m_dir.path());
    for (const char* sub : { "spool", "cache", "state", "tmp", "log" })
        dir.mkpath(QString::fromLatin1(sub));

    const QString d = m_dir.path();
    // No User line: cupsd refuses "User root", and the default suits both
    // root (in CI) and an ordinary user.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "TempDir %1/tmp\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "FileDevice Yes\n")
                              .arg(d);
    const QString conf
        = QStringLiteral("Listen %1\n"
                         "LogLevel warn\n"
                         "Browsing No\n"
                         "WebInterface No\n"
                         "DefaultAuthType None\n"
                         "PreserveJobFiles Yes\n"
                         "PreserveJobHistory Yes\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n"
                         "  JobPrivateAccess all\n  JobPrivateValues none\n"
                         "  SubscriptionPrivateAccess all\n"
                         "  SubscriptionPrivateValues none\n"
                         "  <Limit All>\n    Order allow,deny\n    Allow all\n"
                         "  </Limit>\n"
                         "</Policy>\n")
              .arg(socketPath());
    if (!writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files)
        || !writeFile(dir.filePath(QStringLiteral("cupsd.conf")), conf)) {
        *why = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }

    m_cupsd.setProgram(cupsd);
    m_cupsd.setArguments(
        { QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
            QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf")) });
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // Should the test process die, the scheduler goes with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(5000)) {
        *why = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    const bool listening = QTest::qWaitFor(
        [&] { return QFileInfo::exists(socketPath()) || m_cupsd.state() != QProcess::Running; },
        10000);
    if (!listening || m_cupsd.state() != QProcess::Running) {
        // The scheduler's own log says why, where it got as far as writing one.
        QFile log(dir.filePath(QStringLiteral("log/error_log")));
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        *why = QStringLiteral("cupsd did not come up: ")
            + QString::fromLocal8Bit(m_cupsd.readAll() + logged).trimmed();
        stop();
        return false;
    }
    if (!runTool(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), queueName(), QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null") },
            why)
        || !runTool(QStringLiteral("lpadmin"), { QStringLiteral("-d"), queueName() }, why)) {
        stop();
        return false;
    }
    return true;
}

bool CupsScheduler::runTool(
    const QString& program, const QStringList& arguments, QString* why) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        *why = program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ")
            + QString::fromLocal8Bit(tool.readAll()).trimmed() + u' ' + tool.errorString();
        return false;
    }
    return true;
}

void CupsScheduler::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
}

QString CupsScheduler::spoolPath() const
{
    return m_dir.filePath(QStringLiteral("spool"));
}

QStringList CupsScheduler::jobDocuments() const
{
    const QDir spool(spoolPath());
    QStringList documents;
    for (const QString& name :
        spool.entryList({ QStringLiteral("d*-001") }, QDir::Files, QDir::Name))
        documents.append(spool.filePath(name));
    return documents;
}
