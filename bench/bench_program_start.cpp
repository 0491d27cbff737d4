// The program's own start, as main.cpp runs it, up to its first window on
// screen; with the argument "main", the main window alone instead.
#include "startupprobe.h"

#include "shell/frmmain.h"
#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"
#include "app/startup.h"

#include <cstring>

int main(int argc, char** argv)
{
    const bool mainWindow = argc > 1 && std::strcmp(argv[1], "main") == 0;
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    StartupProbe::FirstExpose probe;
    app.installEventFilter(&probe);
    if (!mainWindow)
        return Startup::run();
    WindowOwner windows;
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    return QApplication::exec();
}
