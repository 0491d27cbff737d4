#include "ruvudapplication.h"

#include "endingsignals.h"
#include "failure.h"
#include "platform/product.h"
#include "programstyle.h"
#include "sharedglcontext.h"
#include "fixedsizewindows.h"
#include "waylandwindows.h"
#include "windowplacement.h"
#include "windowtitles.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sys/stat.h>

namespace {

// Without a display the toolkit cannot start and ends the program with a
// message about reinstalling it. While the application object is made, that
// one message is replaced by what is wrong, and the program ends with
// status 1.
QtMessageHandler g_previousHandler = nullptr;
bool g_watchingStart = false;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg
        && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fputs("ruvud-zelvo: no display was found. This is a desktop program: start it on "
                   "a desktop, where DISPLAY or WAYLAND_DISPLAY names the display.\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
}

bool isSocket(const QByteArray& path)
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The accessibility bridge asks for the session bus at start. Where there is
// none, the bus library would start one of its own (dbus-launch), which stays
// after the program has ended, with a folder in the home; the address below
// names no bus, so the question fails at once and the run goes on without
// one.
void keepSessionBusFromStarting()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isSocket(runtime + "/bus"))
        return; // the library finds that one by itself
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own in
// the temporary folder at start (and the libraries the web engine loads put
// theirs in it), which would stay after the run. The run gets a private one
// instead, removed when it ends, by Exit or by a signal.
QByteArray g_runtimeFolder;

void removeRuntimeFolder()
{
    if (!g_runtimeFolder.isEmpty())
        QDir(QString::fromLocal8Bit(g_runtimeFolder)).removeRecursively();
}

void providePrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !g_runtimeFolder.isEmpty())
        return;
    QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/ruvud-runtime-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) // made for the owner alone, as it must be
        return;
    g_runtimeFolder = pattern;
    qputenv("XDG_RUNTIME_DIR", g_runtimeFolder);
    std::atexit(removeRuntimeFolder);
    EndingSignals::onSignal(removeRuntimeFolder);
}

} // namespace

RuvudApplication::RuvudApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The toolkit has started: its messages take their usual course again.
    if (g_watchingStart)
        qInstallMessageHandler(g_previousHandler);
    g_watchingStart = false;
    setApplicationName(QStringLiteral("ruvud-zelvo"));
    // No display name: on a desktop the toolkit would add it to every window
    // title that does not end with it. Each window sets its own caption.
    WindowTitles::install();
    WaylandWindows::install();
    FixedSizeWindows::install();
    WindowPlacement::keepFramedWindowsOnScreen();
    setOrganizationName(Product::organisation());
    setApplicationVersion(Product::version());
    setDesktopFileName(Product::appId());
    setStyle(new ProgramStyle);
}

void RuvudApplication::prepare()
{
    // Shared OpenGL contexts are asked for here only where the build cannot
    // make the shared context late: otherwise it is made on the first link
    // command, just before the web engine is loaded (sharedglcontext.cpp), so
    // that a run that opens no page never loads the GL driver.
    SharedGlContext::prepare();
    // Once the driver is loaded, neither it nor Qt may keep compiled
    // shaders in the user's cache folder: the program stores nothing.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    providePrivateRuntimeFolder();
    keepSessionBusFromStarting();
    WaylandWindows::prepare();
    if (!g_watchingStart)
        g_previousHandler = qInstallMessageHandler(startupMessage);
    g_watchingStart = true;
}

void RuvudApplication::ended(int status)
{
    WaylandWindows::boundTeardown(status);
}

bool RuvudApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Failure::reportCaught();
    }
    return false;
}
