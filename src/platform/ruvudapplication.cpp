#include "ruvudapplication.h"

#include "failure.h"
#include "programstyle.h"
#include "waylandwindows.h"
#include "windowtitles.h"

#include <exception>

RuvudApplication::RuvudApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("ruvud-zelvo"));
    // No display name: on a desktop the toolkit would add it to every window
    // title that does not end with it. Each window sets its own caption.
    WindowTitles::install();
    WaylandWindows::install();
    setOrganizationName(QStringLiteral("Orvane Software Inc."));
    setApplicationVersion(QStringLiteral("1.0"));
    setDesktopFileName(QStringLiteral("com.orvanesoftware.RuvudZelvo"));
    setStyle(new ProgramStyle);
}

void RuvudApplication::prepare()
{
    // Shared OpenGL contexts are not asked for here: the web engine is loaded
    // late, on the first link command, and the shared context is made then
    // (sharedglcontext.cpp), so a run that opens no page never loads the GL
    // driver. Once one is loaded, neither the driver nor Qt may keep compiled
    // shaders in the user's cache folder: the program stores nothing.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    WaylandWindows::prepare();
}

bool RuvudApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Failure::report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Failure::report(QStringLiteral("An unexpected failure occurred."));
    }
    return false;
}
