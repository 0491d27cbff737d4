// Test-only program: opens the main window and the help window, then
// chooses File > Exit and answers Yes. The program must end by itself with
// status 0; what it prints tells the test what happened on the way.
#include <QAction>
#include <QTimer>
#include <cstdio>

#include "app/startup.h"
#include "shell/frmHelp.h"
#include "platform/messagebox.h"
#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"
#include "closecounter.h"
#include "shell/frmmain.h"
#include "support/findchild.h"

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the test reads it even if this hangs
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    WindowOwner windows;
    const auto answers
        = MessageBox::box.overrideWith([](QWidget*, const MessageBox::Request& request) {
              std::printf("asked: %s\n", qPrintable(request.text));
              return MessageBox::Answer::Yes;
          });

    frmmain main;

    Startup::attachFeatures(main);
    auto* closes = new CloseCounter(&main);
    main.show();
    QTimer::singleShot(0, &main, [&main] {
        namedChild<QAction>(main, QStringLiteral("mnuAboutHelp"))->trigger();
        if (frmHelp::current() != nullptr && frmHelp::current()->isVisible())
            std::printf("help window open\n");
        namedChild<QAction>(main, QStringLiteral("mnuFileExit"))->trigger();
    });
    const int status = app.exec();
    std::printf("close requests: %d\n", closes->count);
    std::fflush(stdout);
    return status;
}
