/*
 * Unless overridden, hands the address to QDesktopServices and returns its answer unchanged.
 */
#include "urlopener.h"

#include <QDesktopServices>

Seam<bool(const QUrl&)> UrlOpener::open { [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
} };
