#pragma once

#include <QImage>
#include <functional>

class QAction;
class QObject;
class QWidget;
class frmmain;

// The main window's menu commands Exit, Print, Help and About...
namespace MenuCommands {

// Connects File > Exit, File > Print, About > Help and About > About... of
// `window` (all but Help run after the activation); Print prints the
// window's client area as it is at that moment.
void attach(frmmain& window);

// Connects `item` so that `command` runs once the activation that chose it
// (a click, a key, a screen reader's press action) has returned, while
// `context` lives. A command that opens a modal box or window then does not
// hold the activation until that window closes.
void connectAfterActivation(QAction* item, QObject* context, std::function<void()> command);

// File > Exit: asks, and on Yes ends the program at once, whatever windows
// are open and without running any window's close handling.
void mnuFileExit_Click(QWidget* window);

// File > Print: asks, and on Yes prints a picture of the client area as one
// page on the default printer.
void mnuPrint_Click(QWidget* window, QWidget* clientArea);

// About > Help: shows the one help window.
void mnuAboutHelp_Click(QWidget* window);

// About > About...: shows a new about window modally.
void mnuAboutAbout_Click(QWidget* window);

// The picture that Print sends: the client area with its visible controls,
// drawn at twice its size for a sharp page.
QImage clientImage(QWidget* clientArea);

} // namespace MenuCommands
