#pragma once

#include <QString>

class QWidget;

// Holds the one browser window and opens the browser module on first use.
namespace BrowserLoader {

// The loaded browser window, or null while none is loaded.
QWidget* window();

// Loads the browser window unless it is loaded: opens the module if needed,
// creates the window and runs its load step. When the module or the web
// engine cannot be loaded, tells the user so and returns null.
QWidget* load();

// The link commands' window: a loaded window goes to Ruvud::gStartURL as a
// new one would; otherwise the window is loaded as by load().
QWidget* open();

// Shows the window modeless and without an owner, and brings it to the front.
void showModeless(QWidget* window);

// Whether the module has been opened in this run.
bool moduleLoaded();

// The places searched for the module, in order.
QStringList moduleCandidates();

// The message shown when the browser cannot be started; `detail` says why.
QString unavailableText(const QString& detail);

namespace Testing {
// Opens the module from this file only (empty: the usual places).
void setModulePath(const QString& path);
} // namespace Testing

} // namespace BrowserLoader
