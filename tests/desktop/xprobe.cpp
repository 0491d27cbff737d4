/*
 * Reads window properties and state over an XCB connection and sends window managers and windows
 * the client messages a pager or task bar would send. Queries send a request, wait for its reply
 * and turn a missing one into an empty, zero or false result; most property reads go through
 * cardinals, which resolves names with atom. Recording names needs watchName first, then
 * watchedNames, which drains the event queue. FirstMapWatch instead runs a thread on a second
 * connection and hands its one result back through an atomic.
 */
#include "xprobe.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB allocates replies with malloc, so a Reply releases them with free rather than delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The flags of WM_NORMAL_HINTS that ask for a position of the program's or
// the user's choosing.
bool hintsAskForPosition(const QList<std::uint32_t>& hints)
{
    constexpr std::uint32_t USPosition = 1;
    constexpr std::uint32_t PPosition = 4;
    // The first value of the property holds the flags. Flags of 12 give 12 & 5 = 4, so a position
    // is asked for; flags of 8 give 0, so none is.
    return !hints.isEmpty() && (hints.first() & (USPosition | PPosition)) != 0;
}

} // namespace

XProbe::XProbe()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, which still has to be disconnected.
    // m_connection then stays null, and the other methods use it unchecked, so callers test
    // connected() first.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The display string picks the screen, and its root is reached by stepping through the list:
    // screen 1 takes one step.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

XProbe::~XProbe()
{
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
}

// The 0 lets the server create an atom it doesn't know, so XCB_ATOM_NONE comes back only when the
// request itself fails. Each call is a round trip.
std::uint32_t XProbe::atom(const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

QByteArray XProbe::atomName(std::uint32_t atom)
{
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QByteArray(
        xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

QList<std::uint32_t> XProbe::cardinals(
    Window window, const char* property, std::uint32_t type, std::uint32_t longest)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), type, 0, longest), nullptr));
    QList<std::uint32_t> values;
    // An absent property has format 0 and ends here. One of another type comes back with no value
    // bytes, so the list is empty then too.
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, while `longest` counts 32-bit units: 16 bytes make 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QString XProbe::name(Window window)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(
            m_connection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 4096),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

XProbe::Window XProbe::transientFor(Window window)
{
    const QList<std::uint32_t> values = cardinals(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
    return values.isEmpty() ? 0 : values.first();
}

QByteArrayList XProbe::states(Window window)
{
    QByteArrayList names;
    for (std::uint32_t value : cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM))
        names.append(atomName(value));
    return names;
}

QByteArrayList XProbe::types(Window window)
{
    QByteArrayList names;
    for (std::uint32_t value : cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM))
        names.append(atomName(value));
    return names;
}

QMargins XProbe::frameExtents(Window window)
{
    const QList<std::uint32_t> v = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    // The property's order differs from that of QMargins, which takes left, top, right, bottom: 1,
    // 2, 30, 4 becomes QMargins(1, 30, 2, 4).
    if (v.size() != 4)
        return {};
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

QRect XProbe::geometry(Window window)
{
    Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The geometry reply gives a position relative to the parent, which may be the window
    // manager's frame, so the window's origin is translated to root coordinates instead.
    Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!size || !place)
        return {};
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

bool XProbe::viewable(Window window)
{
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // A window that is mapped inside an unmapped ancestor is not viewable and gives false.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

XProbe::Window XProbe::activeWindow()
{
    const QList<std::uint32_t> values = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return values.isEmpty() ? 0 : values.first();
}

QList<XProbe::Window> XProbe::stacking()
{
    // The list runs bottom to top, so the default limit of 64 would cut off the topmost windows of
    // a longer one.
    return cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, 1024);
}

bool XProbe::asksForPosition(Window window)
{
    return hintsAskForPosition(cardinals(window, "WM_NORMAL_HINTS", atom("WM_SIZE_HINTS")));
}

// The message names the window it concerns but goes to the root, where the window manager receives
// it through its substructure selection. The flush is needed because no reply is awaited that
// would push the request out.
void XProbe::sendToRoot(Window window, const char* type, const std::uint32_t (&data)[5])
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(type);
    for (int i = 0; i < 5; ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void XProbe::activate(Window window)
{
    // Source 2: a pager or task bar, which the window manager obeys.
    sendToRoot(window, "_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0, 0, 0 });
}

void XProbe::moveFrame(Window window, QPoint topLeft)
{
    // North-west gravity (the frame's corner), x and y given, source 2.
    constexpr std::uint32_t flags = 1 | (1 << 8) | (1 << 9) | (2 << 12);
    // The bits for width and height are not set, so the two zeros change no size. A negative
    // coordinate keeps its bit pattern: -10 travels as 4294967286 and reads back as -10 when taken
    // as signed.
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
        { flags, std::uint32_t(topLeft.x()), std::uint32_t(topLeft.y()), 0, 0 });
}

bool XProbe::hasTaskbarButton(Window window)
{
    if (transientFor(window) != 0)
        return false;
    if (states(window).contains("_NET_WM_STATE_SKIP_TASKBAR"))
        return false;
    const QByteArrayList kinds = types(window);
    // A window without a type counts as normal. Otherwise the first type decides, as the list is
    // in order of preference.
    return kinds.isEmpty() || kinds.first() == "_NET_WM_WINDOW_TYPE_NORMAL";
}

void XProbe::sendDeleteWindow(Window window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(
        m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void XProbe::watchName(Window window)
{
    m_watched = window;
    m_names.clear();
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selecting events before reading the name means a change in between is not lost. If it is
    // reported as well, readEvents drops the repeat.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // The name it has now comes first.
    m_names.append(name(window));
}

void XProbe::readEvents()
{
    const std::uint32_t netWmName = atom("_NET_WM_NAME");
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing the type.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == m_watched && change->atom == netWmName) {
                // The event carries no text, so the current name is read. Two changes waiting in
                // the queue both read the latest name, which is added once.
                const QString now = name(m_watched);
                if (m_names.isEmpty() || m_names.last() != now)
                    m_names.append(now);
            }
        }
        std::free(event);
    }
}

QStringList XProbe::watchedNames()
{
    xcb_flush(m_connection);
    // A round trip makes sure every event sent before it has arrived.
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    readEvents();
    return m_names;
}

FirstMapWatch::FirstMapWatch(XProbe::Window window)
    : m_window(window)
{
    m_connection = xcb_connect(nullptr, nullptr);
    // No thread starts in this case, so askedForPosition stays empty; the destructor still
    // releases the connection.
    if (xcb_connection_has_error(m_connection) != 0)
        return;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in force before the window is shown.
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_thread = std::thread([this] { run(); });
}

FirstMapWatch::~FirstMapWatch()
{
    // The thread uses the connection, so it must have ended before the disconnect. It sees m_stop
    // after at most one poll timeout of about 50 ms when idle.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
}

std::optional<bool> FirstMapWatch::askedForPosition() const
{
    // Loaded once, as the thread may store it meanwhile: -1 is not mapped yet, 0 is no position
    // asked, 1 is asked.
    const int asked = m_asked;
    return asked < 0 ? std::nullopt : std::optional<bool>(asked == 1);
}

void FirstMapWatch::run()
{
    Reply<xcb_intern_atom_reply_t> hintsAtom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, 15, "WM_NORMAL_HINTS"), nullptr));
    Reply<xcb_intern_atom_reply_t> typeAtom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, 13, "WM_SIZE_HINTS"), nullptr));
    if (!hintsAtom || !typeAtom)
        return;
    pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    while (!m_stop && xcb_connection_has_error(m_connection) == 0) {
        // The queue is drained before polling, since waiting for the atom replies may already have
        // moved the map event off the socket, where poll would not see it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && reinterpret_cast<xcb_map_notify_event_t*>(event)->window == m_window;
            std::free(event);
            if (!mapped)
                continue;
            Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
                xcb_get_property(m_connection, 0, m_window, hintsAtom->atom, typeAtom->atom, 0, 18),
                nullptr));
            QList<std::uint32_t> hints;
            if (reply && reply->format == 32) {
                const auto* values
                    = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
                for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
                    hints.append(values[i]);
            }
            // Missing hints count as not asking, giving 0 rather than leaving -1. Returning here
            // keeps later maps from overwriting the first answer.
            m_asked = hintsAskForPosition(hints) ? 1 : 0;
            return;
        }
        ::poll(&descriptor, 1, 50);
    }
}
