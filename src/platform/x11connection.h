#pragma once

#include <xcb/xcb.h>

#include <optional>

class QWidget;

// The toolkit's own connection to the X server, for the few requests the
// toolkit does not make itself.
namespace X11 {

// Null off X11.
xcb_connection_t* connection();

// A top-level window as the X server knows it.
struct NativeWindow {
    xcb_connection_t* connection;
    xcb_window_t id;
};

// `window`'s native window on the toolkit's connection; none off X11.
std::optional<NativeWindow> nativeWindow(QWidget* window);

// The atom of `name`, or XCB_ATOM_NONE when the server gives none.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

} // namespace X11
