#include "ruvudapplication.h"

#include "failure.h"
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
    setDesktopFileName(QStringLiteral("com.orvanesoftware.RuvudZelvo"));
}

void RuvudApplication::prepare()
{
    // The web engine is loaded late, on the first link command; it needs
    // shared OpenGL contexts set up before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
