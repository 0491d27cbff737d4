#include "urlopener.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)> g_handler;
}

namespace UrlOpener {

bool open(const QUrl& url)
{
    if (g_handler)
        return g_handler(url);
    return QDesktopServices::openUrl(url);
}

void setHandler(std::function<bool(const QUrl&)> handler)
{
    g_handler = std::move(handler);
}

} // namespace UrlOpener
