/*
 * Reaches the X server over the connection the toolkit already holds. That connection stays the
 * toolkit's, so callers must not close it.
 */
#include "x11connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace X11 {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::optional<NativeWindow> nativeWindow(QWidget* window)
{
    xcb_connection_t* x11 = connection();
    if (x11 == nullptr)
        return std::nullopt;
    // Asking for winId() creates the native window if the widget has none yet.
    return NativeWindow { x11, static_cast<xcb_window_t>(window->winId()) };
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create an atom that does not exist yet; the outer call blocks until
    // the reply arrives.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace X11
