#pragma once

#include <QByteArrayList>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

struct xcb_connection_t;

// Reads windows from the X server on a connection of its own, as the window
// manager, a task bar or a pager read them: from outside the program.
class XProbe
{
public:
    using Window = std::uint32_t;

    XProbe();
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool connected() const { return m_connection != nullptr; }

    // _NET_WM_NAME as UTF-8 text; a null string when the window has none.
    QString name(Window window);
    // WM_TRANSIENT_FOR, 0 when not set.
    Window transientFor(Window window);
    // The atom names of _NET_WM_STATE and _NET_WM_WINDOW_TYPE.
    QByteArrayList states(Window window);
    QByteArrayList types(Window window);
    // _NET_FRAME_EXTENTS: the frame the window manager drew around it.
    QMargins frameExtents(Window window);
    // The client window's size and its position on the screen.
    QRect geometry(Window window);
    bool viewable(Window window);
    // _NET_ACTIVE_WINDOW of the root window, 0 when none.
    Window activeWindow();

    // _NET_CLIENT_LIST_STACKING: the managed windows, bottom to top.
    QList<Window> stacking();
    // Whether WM_NORMAL_HINTS asks for a position of the program's or the
    // user's choosing (PPosition, USPosition), rather than leaving it to the
    // window manager.
    bool asksForPosition(Window window);

    // Asks the window manager to activate the window, as a task bar does.
    void activate(Window window);
    // Asks the window manager to move the window's frame, as a pager does.
    void moveFrame(Window window, QPoint topLeft);

    // A task bar lists a window unless it is transient for another, asks to
    // be skipped, or is of a kind a task bar leaves out (splash, dialog).
    bool hasTaskbarButton(Window window);

    // Asks the window to close, as a window manager's close box does
    // (a WM_DELETE_WINDOW message).
    void sendDeleteWindow(Window window);

    // Starts recording the window's _NET_WM_NAME each time it changes.
    void watchName(Window window);
    // The names recorded since watchName, after reading pending events.
    QStringList watchedNames();

private:
    std::uint32_t atom(const char* name);
    QByteArray atomName(std::uint32_t atom);
    // At most `longest` values of a 32-bit property.
    QList<std::uint32_t> cardinals(
        Window window, const char* property, std::uint32_t type, std::uint32_t longest = 64);
    void readEvents();
    void sendToRoot(Window window, const char* type, const std::uint32_t (&data)[5]);

    xcb_connection_t* m_connection = nullptr;
    Window m_root = 0;
    Window m_watched = 0;
    QStringList m_names;
};

// Watches one window from a thread and an X connection of its own, and reads
// its WM_NORMAL_HINTS at the moment the window manager first maps it: what
// the window asked for as it was placed, before the program could answer the
// window manager and write its hints again (Qt 6.11 writes the position the
// window manager gave into them then).
class FirstMapWatch
{
public:
    // The window must exist (its native window made) and not be mapped yet.
    explicit FirstMapWatch(XProbe::Window window);
    ~FirstMapWatch();
    FirstMapWatch(const FirstMapWatch&) = delete;
    FirstMapWatch& operator=(const FirstMapWatch&) = delete;

    // Whether the hints asked for a position (PPosition, USPosition) when the
    // window was mapped; empty until it has been.
    std::optional<bool> askedForPosition() const;

private:
    void run();

    xcb_connection_t* m_connection = nullptr;
    XProbe::Window m_window = 0;
    std::atomic<int> m_asked { -1 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
