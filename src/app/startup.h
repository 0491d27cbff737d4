#pragma once

#include "platform/windowowner.h"

#include <QObject>
#include <QPointer>

class frmSplash;
class frmmain;

// The composition root: the one place that makes the windows, owns them and
// hands each feature the window it attaches its commands to.
namespace Startup {

// Attaches every feature's commands to the main window's controls: File >
// Exit, Print, Help and About..., Generate and Clear, Add/Remove Zelvo, Rules,
// and the links of the game logos and of File > Internet.
void attachFeatures(frmmain& window);

// The windows of one run. Making the program sets up the application's
// window icon and keeps the run going when its last window closes. The splash
// is made first; when it signals the
// hand-over, the main window is made, wired and shown. The program owns both,
// and through its window owner the secondary windows (help, the luck text,
// the browser); it deletes what is left of them when it goes, while the
// application object still exists.
class Program : public QObject
{
    Q_OBJECT

public:
    Program();
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the splash and runs the event loop; returns the exit status.
    int run();

    // The splash until it has gone, the main window from the hand-over on.
    frmSplash* splash() const;
    frmmain* mainWindow() const;

private:
    void handOver();

    WindowOwner m_windows;
    QPointer<frmSplash> m_splash;
    QPointer<frmmain> m_main;
};

// Starts the program: the splash window, then the main window; runs the
// event loop and returns the program's exit status.
int run();

} // namespace Startup
