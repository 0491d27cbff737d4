#include "enginefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

struct Folders {
    QString privateFolder; // the run's own, removed whole
    int profiles = 0;
    QString nssdb; // set when the run may make it: ~/.pki/nssdb did not exist
    bool pkiMade = false; // ~/.pki did not exist either
};

Folders* g_folders = nullptr;

int g_termPipe[2] = { -1, -1 };
struct sigaction g_previousTerm = {};

void onTerm(int)
{
    // The clean-up runs in the event loop; should that loop be stuck, the
    // alarm's default action still ends the program a few seconds later.
    ::alarm(5);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_termPipe[1], &byte, 1);
}

// SIGTERM ends the program at once, so the folders go first; then the signal
// takes its course as before.
void watchTerm()
{
    if (::pipe(g_termPipe) != 0)
        return;
    auto* notifier
        = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        EngineFolders::removeAll();
        ::sigaction(SIGTERM, &g_previousTerm, nullptr);
        std::raise(SIGTERM);
    });
    struct sigaction action = {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
}

Folders& folders()
{
    if (g_folders != nullptr)
        return *g_folders;
    g_folders = new Folders;
    const QString pki = QDir::homePath() + QStringLiteral("/.pki");
    if (!QFileInfo::exists(pki + QStringLiteral("/nssdb"))) {
        g_folders->nssdb = pki + QStringLiteral("/nssdb");
        g_folders->pkiMade = !QFileInfo::exists(pki);
    }
    QTemporaryDir made(QDir::tempPath() + QStringLiteral("/ruvud-web-XXXXXX"));
    if (made.isValid()) {
        made.setAutoRemove(false);
        g_folders->privateFolder = made.path();
    }
    // After the application object and the engine are gone.
    std::atexit(EngineFolders::removeAll);
    if (QCoreApplication::instance() != nullptr)
        watchTerm();
    return *g_folders;
}

// A folder made by the run, never one a link points through.
void removeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
}

} // namespace

namespace EngineFolders {

QString profileFolder()
{
    Folders& made = folders();
    if (made.privateFolder.isEmpty())
        return QString();
    const QString folder = QStringLiteral("%1/%2").arg(made.privateFolder).arg(++made.profiles);
    return QDir().mkpath(folder) ? folder : QString();
}

void removeAll()
{
    if (g_folders == nullptr)
        return;
    if (!g_folders->privateFolder.isEmpty())
        removeFolder(g_folders->privateFolder);
    if (!g_folders->nssdb.isEmpty()) {
        removeFolder(g_folders->nssdb);
        if (g_folders->pkiMade)
            QDir().rmdir(QFileInfo(g_folders->nssdb).path()); // only when empty
    }
}

} // namespace EngineFolders
