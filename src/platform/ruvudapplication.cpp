#include "ruvudapplication.h"

#include "failure.h"
#include "programstyle.h"
#include "sharedglcontext.h"
#include "windowtitles.h"

#include <exception>

RuvudApplication::RuvudApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("ruvud-zelvo"));
    // No display name: on a desktop the toolkit would add it to every window
    // title that does not end with it. Each window sets its own caption.
    WindowTitles::install();
    setOrganizationName(QStringLiteral("Orvane Software Inc."));
    setApplicationVersion(QStringLiteral("1.0"));
    setDesktopFileName(QStringLiteral("com.orvanesoftware.ruvudzelvo"));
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
