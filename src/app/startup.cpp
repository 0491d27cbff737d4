#include "startup.h"

#include "luck/luckcommands.h"
#include "play/generatecommands.h"
#include "rules/rulescommands.h"
#include "shell/artwork.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "shell/menucommands.h"
#include "web/linkcommands.h"

#include <QApplication>
#include <QLoggingCategory>

// Silent unless enabled (QT_LOGGING_RULES="ruvud.startup.info=true"): lets
// an installed program be watched starting up.
Q_LOGGING_CATEGORY(lcStartup, "ruvud.startup", QtWarningMsg)

namespace Startup {

void attachFeatures(frmmain& window)
{
    MenuCommands::attach(window);
    Play::attach(window);
    Luck::attach(window);
    Rules::attach(window);
    Web::attach(window);
}

Program::Program()
{
    // The run ends only through the program's exit (File > Exit, a failure,
    // or a splash closed before the hand-over), never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Artwork::icon(QStringLiteral("program.svg")));

    m_splash = new frmSplash;
    // The splash deletes itself after the hand-over; the guarded pointer then
    // reads null.
    connect(m_splash, &frmSplash::handOverDue, this, &Program::handOver);
}

Program::~Program()
{
    // Ending the run closes no window: they go away without their close
    // handling. The splash is still there when it was closed before the
    // hand-over, or when the run ended before its deferred deletion. The
    // secondary windows go first, the browser's pages before the web engine.
    m_windows.deleteAll();
    delete m_main.data();
    delete m_splash.data();
}

frmSplash* Program::splash() const
{
    return m_splash.data();
}

frmmain* Program::mainWindow() const
{
    return m_main.data();
}

void Program::handOver()
{
    m_main = new frmmain;
    attachFeatures(*m_main);
    m_main->show();
    qCInfo(lcStartup) << "main window shown";
}

int Program::run()
{
    m_splash->show();
    return QApplication::exec();
}

int run()
{
    Program program;
    return program.run();
}

} // namespace Startup
