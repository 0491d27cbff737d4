#include "startup.h"

#include "artwork.h"
#include "frmSplash.h"
#include "frmmain.h"

#include <QApplication>

namespace Startup {

int run()
{
    // The run ends only through File > Exit (or a splash closed before the
    // hand-over), never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Artwork::icon(QStringLiteral("program.svg")));

    auto* splash = new frmSplash;
    splash->show();
    const int status = QApplication::exec();

    // Ending the run closes no window: they go away without their close
    // handling.
    delete frmmain::instance();
    if (!splash->handedOver())
        delete splash;
    return status;
}

} // namespace Startup
