#pragma once

#include <QAccessible>
#include <QString>

class QObject;
class QAccessibleInterface;

// How screen readers see the program's own secondary windows. Qt shows a
// window made from a plain widget as a client area, not as a window, and
// lists a label without text as an unnamed label. The splash, help, about
// and browser windows are shown as windows (the about window as a dialog),
// named after their caption or, without one, after the product; labels
// without text are left out of their children while they stay empty. The
// application lists only its windows on screen.
namespace WindowAccessibility {

// The accessible-interface factory for those windows, keyed on their class
// names; it answers null for every other object. Installed when the library
// is loaded.
QAccessibleInterface* factory(const QString& className, QObject* object);

// Shows a plain frame that is no window (a panel of controls) to readers as
// a group, as a group box is, not as a frame: the role of a window. Called
// once the application exists, before the first such frame is made.
void showFramesAsGroups();

// Shows the windows of a class of a layer above as windows too (with `role`);
// `className` is the class's meta-object name and must outlive the run (a
// string literal). Called before the first window of that class is made.
void addWindowClass(const char* className, QAccessible::Role role);

} // namespace WindowAccessibility
