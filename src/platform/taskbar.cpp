#include "taskbar.h"

#include "x11connection.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Before the window is mapped its _NET_WM_STATE is the client's to write;
// the toolkit adds its own states to what it finds there.
void askToSkip(const X11::NativeWindow& window)
{
    static const xcb_atom_t state = X11::atom(window.connection, "_NET_WM_STATE");
    static const xcb_atom_t skip = X11::atom(window.connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(window.connection,
        xcb_get_property(window.connection, 0, window.id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == skip)
                return;
        }
    }
    xcb_change_property(
        window.connection, XCB_PROP_MODE_APPEND, window.id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(window.connection);
}

// The show event comes after the native window exists and before it is mapped.
class SkipOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto* window = static_cast<QWidget*>(watched);
            // The toolkit makes a window's parent its transient parent.
            if (window->windowHandle() != nullptr)
                window->windowHandle()->setTransientParent(nullptr);
            if (const auto native = X11::nativeWindow(window))
                askToSkip(*native);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Taskbar {

void leaveOut(QWidget* window)
{
    window->installEventFilter(new SkipOnShow(window));
}

} // namespace Taskbar
