#pragma once

#include "platform/seam.h"

#include <QUrl>

// Opening an address outside the program, in the desktop's own opener (the
// user's web browser for a web address).
namespace UrlOpener {

// Hands the address to the desktop; false when nothing could open it.
extern Seam<bool(const QUrl& url)> open;

} // namespace UrlOpener
