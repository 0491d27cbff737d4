#include "programexit.h"

#include <QCoreApplication>

namespace {
std::function<void(int)> g_handler;
}

namespace ProgramExit {

void end(int status)
{
    if (g_handler) {
        g_handler(status);
        return;
    }
    QCoreApplication::exit(status);
}

void setHandler(std::function<void(int)> handler)
{
    g_handler = std::move(handler);
}

} // namespace ProgramExit
