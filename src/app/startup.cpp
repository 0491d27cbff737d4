#include "startup.h"

#include "shell/artwork.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"

#include <QApplication>
#include <QPointer>

namespace Startup {

int run()
{
    // The run ends only through File > Exit (or a splash closed before the
    // hand-over), never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Artwork::icon(QStringLiteral("program.svg")));

    // After the hand-over the splash deletes itself; the guarded pointer
    // then reads null.
    const QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    const int status = QApplication::exec();

    // Ending the run closes no window: they go away without their close
    // handling.
    delete frmmain::instance();
    // Still there when closed before the hand-over, or when the run ended
    // before its deferred deletion.
    delete splash.data();
    return status;
}

} // namespace Startup
