#include "browserloader.h"

#include "browsermodule.h"
#include "platform/messagebox.h"
#include "platform/sharedglcontext.h"
#include "platform/windowowner.h"
#include "platform/windowplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QAccessible>
#include <QLibrary>
#include <QWidget>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString g_modulePath;
RuvudBrowserCreate g_create = nullptr;
RuvudBrowserGoToStart g_goToStart = nullptr;

// The name the window is kept by.
const QString WindowName = QStringLiteral("frmBrowser");

// The web engine keeps many files open at once (its processes' channels,
// shared memory, sockets) and ends the program when it cannot open one more.
// Measured with a page open: 58 open files in the process on the offscreen
// platform, 62 on an X11 desktop; a limit of 56 ended the program at the
// first link there, 48 on the offscreen platform. It is given room for
// EngineFiles more files than are open already.
constexpr rlim_t EngineFiles = 256;

// Raises the limit of open files (the soft limit, up to the hard limit)
// where it leaves the engine too little room; tells why the engine cannot
// start when even that is not enough, or empty.
QString fileLimitProblem()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return QString();
    const auto open = static_cast<rlim_t>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    const rlim_t wanted = open + EngineFiles;
    if (limit.rlim_cur >= wanted)
        return QString();
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
    if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        limit = raised;
    if (limit.rlim_cur >= wanted)
        return QString();
    return QStringLiteral("This program may have only %1 files open at once (the limit of open "
                          "files); the web engine needs room for %2 more than the %3 it has "
                          "open.")
        .arg(limit.rlim_cur)
        .arg(EngineFiles)
        .arg(open);
}

// Opens the module once; on failure returns false with the reason.
bool openModule(QString& problem)
{
    if (g_create != nullptr)
        return true;

    // The web engine's sandbox refuses to start as root; a normal user keeps it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shows a page's content to screen readers only when asked
    // to, and that costs every page: asked while the desktop's accessibility
    // is on (a reader, or another assistive program, is listening).
    // The engine of Qt 6.11 leaves the renderer's side of it off even then,
    // so the page's tree stays empty; Chromium's own switch turns it on (the
    // switch is harmless on the engines that do not need it).
    if (QAccessible::isActive()) {
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
            qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
        const QByteArray renderer = QByteArrayLiteral("--force-renderer-accessibility");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.split(' ').contains(renderer)) {
            flags += (flags.isEmpty() ? QByteArray() : QByteArrayLiteral(" ")) + renderer;
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }

    problem = fileLimitProblem();
    if (!problem.isEmpty())
        return false;

    // The web engine draws with contexts that share one OpenGL context; it
    // must exist before the engine is loaded.
    SharedGlContext::create();
    // QLibrary adds the platform's prefix and suffix to each place; the first
    // that loads is the module. The module stays loaded to the end of the
    // run: the web engine cannot be unloaded once it has started.
    QLibrary library;
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QStringList failures;
    for (const QString& candidate : BrowserLoader::moduleCandidates()) {
        library.setFileName(candidate);
        if (library.load())
            break;
        failures << library.errorString();
    }
    if (!library.isLoaded()) {
        problem = failures.join(QStringLiteral("\r"));
        return false;
    }
    auto check
        = reinterpret_cast<RuvudBrowserProblem>(library.resolve(BrowserModule::ProblemSymbol));
    auto create
        = reinterpret_cast<RuvudBrowserCreate>(library.resolve(BrowserModule::CreateSymbol));
    auto goToStart
        = reinterpret_cast<RuvudBrowserGoToStart>(library.resolve(BrowserModule::GoToStartSymbol));
    if (check == nullptr || create == nullptr || goToStart == nullptr) {
        problem = QStringLiteral("The browser module %1 is not complete.").arg(library.fileName());
        return false;
    }
    if (const char* reason = check()) {
        problem = QString::fromUtf8(reason);
        return false;
    }
    g_create = create;
    g_goToStart = goToStart;
    return true;
}

// The window closes itself for good (it is deleted a moment after it is
// closed): once hidden it no longer counts as loaded, even before it is gone.
QWidget* liveWindow()
{
    QWidget* window = WindowOwner::window(WindowName);
    return window != nullptr && window->isVisible() ? window : nullptr;
}

} // namespace

namespace BrowserLoader {

QWidget* window()
{
    return liveWindow();
}

QStringList moduleCandidates()
{
    if (!g_modulePath.isEmpty())
        return { g_modulePath };
    // Next to the program in the build folder; installed, in the private
    // library folder beside the program's own folder, wherever the tree was
    // installed.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QLatin1String name(BrowserModule::FileBaseName);
    return {
        programDir.filePath(name),
        QDir::cleanPath(programDir.filePath(
            QStringLiteral("../%1/%2").arg(QLatin1String(RUVUD_BROWSER_PRIVATE_LIBDIR), name))),
    };
}

QString unavailableText(const QString& detail)
{
    QString text = QStringLiteral(
        "The built-in web browser could not be started, so the page cannot be shown.");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\r") + detail;
    return text;
}

bool moduleLoaded()
{
    return g_create != nullptr;
}

QWidget* load()
{
    if (QWidget* loaded = liveWindow())
        return loaded;

    QString problem;
    if (!openModule(problem)) {
        MessageBox::show(nullptr, unavailableText(problem), QStringLiteral("Web Browser"),
            MessageBox::Icon::Critical, MessageBox::Buttons::Ok);
        return nullptr;
    }
    // The run's window owner deletes the window before the application
    // object goes, so the web engine shuts down in order.
    QWidget* window = g_create();
    WindowOwner::adopt(WindowName, window);
    return window;
}

QWidget* open()
{
    if (QWidget* loaded = liveWindow()) {
        g_goToStart(loaded);
        return loaded;
    }
    return load();
}

void showModeless(QWidget* window)
{
    if (window != nullptr)
        WindowPlacement::bringForward(window);
}

namespace Testing {

void setModulePath(const QString& path)
{
    g_modulePath = path;
}

} // namespace Testing

} // namespace BrowserLoader
