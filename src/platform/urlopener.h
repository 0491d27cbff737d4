#pragma once

#include <QUrl>
#include <functional>

// Opening an address outside the program, in the desktop's own opener (the
// user's web browser for a web address).
namespace UrlOpener {

// Hands `url` to the desktop; false when nothing could open it.
bool open(const QUrl& url);

// Test seam: while set, the handler gets the address in place of the
// desktop, and its result is open()'s.
void setHandler(std::function<bool(const QUrl&)> handler);

} // namespace UrlOpener
