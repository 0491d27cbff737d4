#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The desktop a lane runs on, read and driven from outside through each
// one's own interfaces: sway's IPC, screenshots and virtual keyboard; KWin's
// scripting and screenshot interfaces (Wayland and X11); the X server itself
// under mutter's Xwayland. Where a desktop offers no way to do something,
// the call says so (`cannot...`) and the row that needs it skips with that.
namespace SessionDesktop {

enum class Kind { Other, Sway, MutterWayland, MutterX11, KWinWayland, KWinX11 };

Kind kind();
// Whether the lane is one of GNOME's or KDE's sessions.
bool gnomeOrKde();

struct Window {
    qint64 id = 0; // 0: no such window
    qint64 pid = 0;
    QString title;
    bool focused = false;
    QRect client; // the program's part of the window, on the screen
};

// Why the program's windows cannot be listed here; empty where they can.
QString cannotList();
// The window of the process with the title, or an empty one. On mutter's
// Xwayland, where the X server names no process, any window with the title
// that is not one of this process's.
Window find(qint64 pid, const QString& title);

// Why the screen cannot be read here; empty where it can.
QString cannotGrab();
// What the desktop shows of the window's part `area` (window coordinates).
// Where the desktop lists no windows (mutter's Wayland session), an empty
// window stands for the screen: `area` is then in screen coordinates.
QImage grab(const Window& window, const QRect& area);

// Why keys cannot be typed here; empty where they can.
QString cannotType();
// Makes the keyboard ready before the program starts; false where it cannot.
bool readyToType();
// Presses each chord ("alt+f", "x", "Return") in turn, at once: a caller
// that needs something to happen between two waits for it itself.
bool type(const QStringList& chords);
// How many menus (override-redirect windows) the X server shows: on X11
// sessions; 0 elsewhere.
int menusShown();
// Gives the window the keyboard, as a task bar does.
void focus(const Window& window);

// The toplevel windows of a program, read from its Wayland trace
// (WAYLAND_DEBUG=client), where the desktop lists none (mutter): which have
// which title, and which has the keyboard.
class WaylandTrace
{
public:
    // Reads what the program wrote since the last call.
    void add(const QString& text);
    Window find(const QString& title) const;

private:
    void line(const QString& line);

    QString m_pending;
    QHash<QString, QString> m_surfaceOf; // xdg_surface -> wl_surface
    QHash<QString, QString> m_toplevelSurface; // xdg_toplevel -> wl_surface
    QHash<QString, QString> m_title; // xdg_toplevel -> title
    QString m_focused; // the wl_surface with the keyboard
};

} // namespace SessionDesktop
