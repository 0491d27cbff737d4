/*
 * Watches the application's events and rewrites the title of top-level windows whose caption is
 * empty. One filter object, owned by the application, does this for all widgets, through an X11
 * property or the window handle's title.
 */
#include "windowtitles.h"

#include "x11connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Writes an empty name on the window, on the toolkit's own connection, so it
// lands after the name the toolkit wrote.
void clearName(const X11::NativeWindow& window)
{
    // Looked up once and then kept, since each lookup waits for an answer from the server.
    static const xcb_atom_t netWmName = X11::atom(window.connection, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = X11::atom(window.connection, "UTF8_STRING");
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(
            window.connection, XCB_PROP_MODE_REPLACE, window.id, netWmName, utf8, 8, 0, "");
    xcb_change_property(window.connection, XCB_PROP_MODE_REPLACE, window.id, XCB_ATOM_WM_NAME,
        XCB_ATOM_STRING, 8, 0, "");
    // Requests wait in a buffer on the client's side; the flush sends them now.
    xcb_flush(window.connection);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowTitles::WindowTitles(QObject* parent)
    : QObject(parent)
{
}

void WindowTitles::install()
{
    if (qGuiApp == nullptr || (X11::connection() == nullptr && !onWayland()))
        return;
    qGuiApp->installEventFilter(new WindowTitles(qGuiApp));
}

bool WindowTitles::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // A new native window does not carry the name written on the old one, so this event needs the
    // same treatment as a title change.
    case QEvent::WinIdChange:
    case QEvent::Show:
    case QEvent::WindowTitleChange:
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The created check comes before any use of the native window: without it winId()
            // could create one from inside the filter, and windowHandle() could be null.
            if (widget->isWindow() && widget->windowTitle().isEmpty()
                && widget->testAttribute(Qt::WA_WState_Created)) {
                if (onWayland())
                    widget->windowHandle()->setTitle(QStringLiteral(" "));
                else if (const auto native = X11::nativeWindow(widget))
                    clearName(*native);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
