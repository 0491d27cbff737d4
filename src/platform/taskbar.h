#pragma once

class QWidget;

// Task-bar buttons of the program's top-level windows.
namespace Taskbar {

// Keeps a top-level window that belongs to another out of the task bar while
// it stands beside its owner: the desktop is not told of the owner (it would
// keep the window above it), and on X11 the window asks for the
// skip-taskbar state each time it is mapped. Where the platform has no such
// request (Wayland), the window keeps a button of its own.
void leaveOut(QWidget* window);

} // namespace Taskbar
