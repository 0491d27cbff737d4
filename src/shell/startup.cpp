#include "startup.h"

#include <QApplication>
#include <QLabel>

namespace Startup {

int run()
{
    QLabel window(QStringLiteral("Dalvent's Ruvud Zelvo Generator"));
    window.show();
    return QApplication::exec();
}

} // namespace Startup
