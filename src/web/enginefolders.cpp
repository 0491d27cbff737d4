#include "enginefolders.h"

#include "platform/endingsignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Whose the certificate database is, as far as this run knows.
enum class Database {
    NotOurs, // it was there before the engine started, or someone else made it
    NotYet, // missing so far
    Ours, // it appeared while this process had it open
    // It appeared while this process did not have it open, holding nothing
    // NSS does not make: another program's, or one the engine could not
    // write (a full disk), which NSS leaves as empty files. Removed at the
    // end only when every file in it is still empty.
    Unwritten,
};

struct Folders {
    QString privateFolder; // the run's own, removed whole
    int profiles = 0;
    QString nssdb;
    Database database = Database::NotOurs;
    bool pkiMade = false; // its .pki folder did not exist either
    // The sound library's folder in the runtime folder, which it makes when
    // a page asks for the microphone; removed at the end if it was missing
    // when the engine started and is still empty.
    QString pulse;
    bool pulseMade = false;
    QPointer<QFileSystemWatcher> watcher; // goes with the application object
};

Folders* g_folders = nullptr;

void removeOnSignal();

// What NSS makes in its database folder.
bool isNssFile(const QString& name)
{
    static const QStringList nssFiles { QStringLiteral("pkcs11.txt"), QStringLiteral("cert9.db"),
        QStringLiteral("key4.db"), QStringLiteral("cert9.db-journal"),
        QStringLiteral("key4.db-journal") };
    return nssFiles.contains(name);
}

// True when this process has a file inside `folder` open.
bool openHere(const QString& folder)
{
    const QString inside = QFileInfo(folder).canonicalFilePath() + u'/';
    if (inside.size() == 1)
        return false;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext()) {
        if (QFileInfo(descriptors.next()).symLinkTarget().startsWith(inside))
            return true;
    }
    return false;
}

// Once the database is there, whose it is. The engine makes the folder, writes
// the module list and opens the two databases, which it keeps open: when the
// first database file appears, this process has it open if and only if its
// engine made it. A folder that holds anything NSS does not make, or whose
// database appeared while this process did not have it open, was made by
// another program and stays its own, even when the engine opens the database
// in it later.
// Off the interface thread (`watch` false) the watcher is left alone.
void lookForDatabase(Folders& made, bool watch = true)
{
    if (made.database != Database::NotYet)
        return;
    const QDir database(made.nssdb);
    if (database.exists()) {
        const QStringList entries = database.entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        const bool foreign = std::any_of(
            entries.begin(), entries.end(), [](const QString& entry) { return !isNssFile(entry); });
        const bool hasDatabase = entries.contains(QStringLiteral("cert9.db"))
            || entries.contains(QStringLiteral("key4.db"));
        if (!foreign && !hasDatabase && !watch)
            return;
        if (!foreign && !hasDatabase && made.watcher != nullptr) {
            if (!made.watcher->directories().contains(made.nssdb))
                made.watcher->addPath(made.nssdb);
            return; // its first database file decides
        }
        made.database = foreign    ? Database::NotOurs
            : openHere(made.nssdb) ? Database::Ours
                                   : Database::Unwritten;
        if (watch)
            delete made.watcher.data();
        return;
    }
    if (!watch || made.watcher == nullptr)
        return;
    // The nearest folder on the way that exists is watched for the next step.
    QString folder = QFileInfo(made.nssdb).path();
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
        folder = QFileInfo(folder).path();
    if (!made.watcher->directories().contains(folder)) {
        if (!made.watcher->directories().isEmpty())
            made.watcher->removePaths(made.watcher->directories());
        made.watcher->addPath(folder);
    }
}

Folders& folders()
{
    if (g_folders != nullptr)
        return *g_folders;
    g_folders = new Folders;
    g_folders->nssdb = EngineFolders::certificateDatabase();
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty()) {
        g_folders->pulse = QDir(runtime).filePath(QStringLiteral("pulse"));
        g_folders->pulseMade = !QFileInfo::exists(g_folders->pulse);
    }
    if (!QFileInfo::exists(g_folders->nssdb)) {
        g_folders->database = Database::NotYet;
        g_folders->pkiMade = !QFileInfo::exists(QFileInfo(g_folders->nssdb).path());
        if (QCoreApplication::instance() != nullptr) {
            g_folders->watcher = new QFileSystemWatcher(QCoreApplication::instance());
            QObject::connect(g_folders->watcher, &QFileSystemWatcher::directoryChanged,
                g_folders->watcher, [] { lookForDatabase(*g_folders); });
            lookForDatabase(*g_folders);
        }
    }
    QTemporaryDir made(QDir::tempPath() + QStringLiteral("/ruvud-web-XXXXXX"));
    if (made.isValid()) {
        made.setAutoRemove(false);
        g_folders->privateFolder = made.path();
    }
    // After the application object and the engine are gone.
    std::atexit(EngineFolders::removeAll);
    if (QCoreApplication::instance() != nullptr)
        EndingSignals::onSignal(removeOnSignal);
    return *g_folders;
}

// The folder holds files NSS makes alone, all of them empty.
bool onlyEmptyNssFiles(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return std::all_of(entries.begin(), entries.end(), [](const QFileInfo& entry) {
        return isNssFile(entry.fileName()) && entry.isFile() && !entry.isSymLink()
            && entry.size() == 0;
    });
}

// A folder made by the run, never one a link points through.
void removeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
}

// What the run made; `watch` as for lookForDatabase().
void removeMade(bool watch)
{
    if (g_folders == nullptr)
        return;
    if (!g_folders->privateFolder.isEmpty())
        removeFolder(g_folders->privateFolder);
    lookForDatabase(*g_folders, watch);
    const bool unwritten
        = (g_folders->database == Database::Unwritten || g_folders->database == Database::NotYet)
        && onlyEmptyNssFiles(g_folders->nssdb);
    if (g_folders->database == Database::Ours || unwritten) {
        removeFolder(g_folders->nssdb);
        if (g_folders->pkiMade)
            QDir().rmdir(QFileInfo(g_folders->nssdb).path()); // only when empty
    }
    if (g_folders->pulseMade)
        QDir().rmdir(g_folders->pulse); // only when empty
}

void removeOnSignal()
{
    removeMade(false);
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

void removeProfileFolder(const QString& folder)
{
    if (g_folders == nullptr || g_folders->privateFolder.isEmpty() || folder.isEmpty())
        return;
    if (QFileInfo(folder).path() == g_folders->privateFolder)
        removeFolder(folder);
}

void removeAll()
{
    removeMade(true);
}

QString certificateDatabase()
{
    // As the engine finds its home: $HOME when set and not empty, else the
    // temporary folder ($TMPDIR, else /tmp).
    const QString home = qEnvironmentVariable("HOME");
    const QString base = home.isEmpty() ? QDir::tempPath() : home;
    return QDir::cleanPath(base + QStringLiteral("/.pki/nssdb"));
}

} // namespace EngineFolders
