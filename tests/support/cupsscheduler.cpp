/*
 * Runs a cupsd of the test's own in a temporary folder and can put a relay in front of it that
 * goes silent once a job is submitted. start() writes the configuration, launches the process,
 * waits for its socket file and then creates the default queue with lpadmin. The relay has a
 * thread of its own, which works on the descriptors held by a Stalling object, so that object has
 * to outlive the thread. Programs reach the scheduler through CUPS_SERVER, while jobDocuments()
 * reads the results straight from the spool folder.
 */
#include "support/cupsscheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Empty text counts as written, since zero bytes is not an error.
bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace

namespace {

// Returns a descriptor that the caller has to close, or -1 with nothing left open. With
// `listening` it creates the socket file at `path`, otherwise it connects to one that is already
// served.
int unixSocket(const QString& path, bool listening)
{
    // Close-on-exec keeps the socket out of started programs; a copy held there would hide this
    // side's close from the peer.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // The name must be shorter than sun_path, so that the zeroed structure still ends it with a
    // null. With an array of 108 bytes, a name of 107 fits and one of 108 is refused.
    if (fd < 0 || name.size() >= qsizetype(sizeof(address.sun_path))) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), name.size());
    const auto* where = reinterpret_cast<const sockaddr*>(&address);
    const bool ok = listening ? ::bind(fd, where, sizeof(address)) == 0 && ::listen(fd, 16) == 0
                              : ::connect(fd, where, sizeof(address)) == 0;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the client's bytes so far hold an IPP request that submits a job
// (Print-Job, Create-Job, Send-Document); keeps only the last request's start.
bool submitsAJob(QByteArray& request)
{
    // A connection can carry several requests in turn, so the search runs from the end and drops
    // the earlier ones.
    const qsizetype post = request.lastIndexOf("POST ");
    if (post < 0) {
        request.clear();
        return false;
    }
    request.remove(0, post);
    const qsizetype headersEnd = request.indexOf("\r\n\r\n");
    // The headers are still incomplete: the bytes are kept and looked at again after the next
    // read.
    if (headersEnd < 0)
        return false;
    qsizetype body = headersEnd + 4;
    // A chunked body begins with a line giving the chunk's size, which is skipped to reach the IPP
    // data: for "1f4" and its line end, body moves on by 5.
    if (request.left(headersEnd).toLower().contains("transfer-encoding: chunked")) {
        const qsizetype line = request.indexOf("\r\n", body);
        if (line < 0)
            return false;
        body = line + 2;
    }
    // An IPP message starts with two version bytes and then the operation, high byte first: 02 00
    // 00 05 gives 0x0005, Create-Job.
    if (request.size() < body + 4)
        return false;
    const int operation = (uchar(request.at(body + 2)) << 8) | uchar(request.at(body + 3));
    request.clear();
    return operation == 0x0002 || operation == 0x0005 || operation == 0x0006;
}

} // namespace

// Each client gets a connection to the scheduler; bytes pass both ways until
// the client sends a job's submission, after which that client is read and
// never answered.
struct CupsScheduler::Stalling {
    // -1 marks a descriptor that was never opened, so the destructor can also clean up a
    // half-built object.
    int listener = -1;
    // A pipe: serve() polls the read end, and the destructor writes to the other to end the loop.
    int wake[2] = { -1, -1 };
    std::thread thread;

    // Runs on the relay's thread until the pipe wakes it. It owns both sockets of each link and
    // closes them itself.
    void serve(const QString& scheduler)
    {
        struct Link {
            int server = -1;
            bool stalled = false;
            QByteArray request; // what the client sent since its last POST began
        };
        std::map<int, Link> clients; // by the client's socket
        for (;;) {
            // The list is rebuilt each round: the pipe, the listener, then a pair per client. The
            // second client is thus at 4 and its server connection at 5.
            std::vector<pollfd> watched { { wake[0], POLLIN, 0 }, { listener, POLLIN, 0 } };
            for (const auto& [client, link] : clients) {
                watched.push_back({ client, POLLIN, 0 });
                watched.push_back({ link.server, POLLIN, 0 });
            }
            if (::poll(watched.data(), watched.size(), -1) < 0)
                continue;
            if (watched[0].revents != 0)
                break;
            // A new client joins the watched list in the next round, so the pairs below still
            // match this round's poll. If the scheduler can't be reached, the client is closed at
            // once.
            if (watched[1].revents & POLLIN) {
                const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = client >= 0 ? unixSocket(scheduler, false) : -1;
                if (server >= 0)
                    clients[client].server = server;
                else if (client >= 0)
                    ::close(client);
            }
            // Closing waits until the loop has gone through the pairs, which still look up links
            // by descriptor.
            std::vector<int> gone;
            for (std::size_t i = 2; i < watched.size(); i += 2) {
                const int client = watched[i].fd;
                Link& link = clients[client];
                char buffer[65536];
                if (watched[i].revents != 0) {
                    const ssize_t got = ::read(client, buffer, sizeof buffer);
                    if (got <= 0) {
                        gone.push_back(client);
                        continue;
                    }
                    link.request.append(buffer, got);
                    // Checked before forwarding, so the bytes that complete the operation code are
                    // held back, though earlier ones, such as the headers, may have gone through.
                    // Once set, the flag stays set.
                    link.stalled = link.stalled || submitsAJob(link.request);
                    if (!link.stalled) [[maybe_unused]]
                        auto sent = ::write(link.server, buffer, got);
                }
                if (watched[i + 1].revents != 0) {
                    // A stalled link's answers are still read and then dropped. If the scheduler
                    // closes its end, the client's connection is closed too.
                    const ssize_t got = ::read(link.server, buffer, sizeof buffer);
                    if (got <= 0) {
                        gone.push_back(client);
                        continue;
                    }
                    if (!link.stalled) [[maybe_unused]]
                        auto sent = ::write(client, buffer, got);
                }
            }
            for (int client : gone) {
                // Indexing the map with a missing client would create a new entry.
                if (clients.count(client) == 0)
                    continue;
                ::close(clients[client].server);
                ::close(client);
                clients.erase(client);
            }
        }
        for (const auto& [client, link] : clients) {
            ::close(link.server);
            ::close(client);
        }
    }

    ~Stalling()
    {
        // The thread has to finish before the descriptors it polls are closed. It is not joinable
        // when setup failed before the thread began.
        if (thread.joinable()) {
            [[maybe_unused]] auto sent = ::write(wake[1], "x", 1);
            thread.join();
        }
        for (int fd : { listener, wake[0], wake[1] }) {
            if (fd >= 0)
                ::close(fd);
        }
    }
};

// Defined here because the unique_ptr member needs the complete Stalling type.
CupsScheduler::CupsScheduler() = default;

CupsScheduler::~CupsScheduler()
{
    // The relay goes first, while the scheduler it is connected to still runs. Both end before
    // m_dir removes the folder.
    m_stalling.reset();
    stop();
}

QString CupsScheduler::stallingSocketPath() const
{
    return m_dir.filePath(QStringLiteral("stalling.sock"));
}

// A repeated call succeeds without doing anything. `why` is written on failure and must not be
// null.
bool CupsScheduler::startStallingSocket(QString* why)
{
    if (m_stalling != nullptr)
        return true;
    auto stalling = std::make_unique<Stalling>();
    stalling->listener = unixSocket(stallingSocketPath(), true);
    if (stalling->listener < 0 || ::pipe2(stalling->wake, O_CLOEXEC) != 0) {
        *why = QStringLiteral("cannot listen on ") + stallingSocketPath();
        return false;
    }
    // The raw pointer stays valid after the move below, which hands over ownership but leaves the
    // object in place. The path is worked out here, so the thread touches no member of
    // CupsScheduler.
    stalling->thread
        = std::thread([raw = stalling.get(), scheduler = socketPath()] { raw->serve(scheduler); });
    m_stalling = std::move(stalling);
    return true;
}

void CupsScheduler::useInThisProcess() const
{
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    // Either variable would name a queue that takes precedence over the scheduler's default.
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
    // With folders given, the search covers just these and not PATH, which often lacks them for
    // ordinary users.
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

    // FileDevice lets the queue below have a file: address as its device.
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
    // PreserveJobFiles keeps the documents in the spool after printing, which jobDocuments()
    // relies on. The open policy lets lpadmin set up the queue without a password.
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

    // -f keeps cupsd in the foreground, so that m_cupsd follows the scheduler itself and not a
    // parent that exits at once.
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
    // The wait also ends when the process dies, so a true result alone doesn't mean it is up; the
    // state is checked again below.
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
    // -E after -p enables the queue and lets it accept jobs. Its output goes to /dev/null, and the
    // second command, run only if the first succeeds, makes it the default.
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
    // A copy of the environment, so the test process keeps its own CUPS_SERVER.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, and the exit code
    // means something only after a normal exit.
    if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        *why = program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ")
            + QString::fromLocal8Bit(tool.readAll()).trimmed() + u' ' + tool.errorString();
        return false;
    }
    return true;
}

// Does nothing when the scheduler isn't running, so it can be called repeatedly. It allows five
// seconds for an orderly end before killing the process.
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
    // cupsd names a job's first document like d00010-001, so the pattern gives one file per job.
    // The padded numbers make name order follow job order: d00009-001 comes before d00010-001.
    const QDir spool(spoolPath());
    QStringList documents;
    for (const QString& name :
        spool.entryList({ QStringLiteral("d*-001") }, QDir::Files, QDir::Name))
        documents.append(spool.filePath(name));
    return documents;
}
