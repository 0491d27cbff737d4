#include "sessiondesktop.h"

#include "kwinprobe.h"
#include "swayprobe.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace SessionDesktop {

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A connection of the test's own to the X display, as a screenshot tool has.
class XConnection
{
public:
    XConnection()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~XConnection() { xcb_disconnect(m_connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    bool ok() const { return xcb_connection_has_error(m_connection) == 0; }

    // A part of a window's contents, or of the root window's (the screen).
    QImage image(xcb_window_t window, const QRect& area) const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
                static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()), ~0U),
            nullptr);
        if (reply == nullptr)
            return {};
        // Depth 24 in 32-bit pixels, as Xvfb and Xwayland keep the screen.
        const QImage shot(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
            QImage::Format_RGB32);
        QImage copy = reply->depth >= 24 ? shot.copy() : QImage();
        std::free(reply);
        return copy;
    }

private:
    xcb_connection_t* m_connection;
};

// KWin's screenshot of a part of the screen: the pixels come through a pipe,
// read while KWin writes them, and their layout in the reply. The call keeps
// a copy of the pipe's end: the pixels are read up to the size the reply
// gives, not to the pipe's end.
QImage kwinGrab(const QRect& area)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    QDBusInterface shots(QStringLiteral("org.kde.KWin"),
        QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.kde.KWin.ScreenShot2"));
    QDBusPendingReply<QVariantMap> reply = shots.asyncCall(QStringLiteral("CaptureArea"), area.x(),
        area.y(), static_cast<uint>(area.width()), static_cast<uint>(area.height()), QVariantMap(),
        QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
    ::close(ends[1]);
    QByteArray pixels;
    std::atomic<qsizetype> expected { -1 }; // unknown until the reply has come
    std::thread reader([&] {
        char buffer[65536];
        pollfd readable { ends[0], POLLIN, 0 };
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && (expected < 0 || pixels.size() < expected)) {
            if (::poll(&readable, 1, 100) <= 0)
                continue;
            const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            pixels.append(buffer, got);
        }
    });
    reply.waitForFinished();
    QVariantMap layout;
    if (!reply.isError())
        layout = reply.value();
    const int width = layout.value(QStringLiteral("width")).toInt();
    const int height = layout.value(QStringLiteral("height")).toInt();
    const int stride = layout.value(QStringLiteral("stride")).toInt();
    expected = qsizetype(stride) * height;
    reader.join();
    ::close(ends[0]);
    const auto format = static_cast<QImage::Format>(layout.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || pixels.size() < expected)
        return {};
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format)
        .copy();
}

bool isOurs(qint64 id)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->testAttribute(Qt::WA_WState_Created) && qint64(widget->winId()) == id)
            return true;
    }
    return false;
}

} // namespace

Kind kind()
{
    const QString compositor = qEnvironmentVariable("RUVUD_COMPOSITOR");
    if (onX11() && qEnvironmentVariable("RUVUD_WINDOW_MANAGER") == QLatin1String("kwin"))
        return Kind::KWinX11;
    if (compositor == QLatin1String("mutter"))
        return onX11() ? Kind::MutterX11 : Kind::MutterWayland;
    if (compositor == QLatin1String("kwin") && !onX11())
        return Kind::KWinWayland;
    if (compositor == QLatin1String("sway") && !onX11())
        return Kind::Sway;
    return Kind::Other;
}

bool gnomeOrKde()
{
    return kind() != Kind::Other && kind() != Kind::Sway;
}

// What each desktop keeps from a test, the same for every row: empty where
// nothing.
struct Missing {
    Kind kind;
    const char* list;
    const char* grab;
    const char* type;
};

constexpr Missing Lacks[] = {
    { Kind::Sway, "", "", "" },
    { Kind::MutterX11, "", "", "" },
    { Kind::KWinX11, "", "", "" },
    { Kind::KWinWayland, "", "", "" }, // keys: kwinType()
    // Keys through its remote desktop; the program's windows from its trace.
    { Kind::MutterWayland, "mutter has no interface that lists Wayland windows",
        "mutter shows a Wayland window's pixels only through a screen cast over PipeWire, "
        "which does not run here",
        "" },
};

const Missing& lacks()
{
    static constexpr Missing other { Kind::Other,
        "the compositor's windows are not read on this lane", "the screen is not read on this lane",
        "keys are not typed on this lane" };
    for (const Missing& entry : Lacks) {
        if (entry.kind == kind())
            return entry;
    }
    return other;
}

QString cannotList()
{
    return QString::fromUtf8(lacks().list);
}

Window find(qint64 pid, const QString& title)
{
    switch (kind()) {
    case Kind::Sway:
        for (const SwayProbe::View& view : SwayProbe::views()) {
            if (view.pid == pid && view.title == title)
                return { view.id, pid, view.title, view.focused, view.rect };
        }
        break;
    case Kind::KWinWayland:
    case Kind::KWinX11:
        for (const KWinProbe::View& view : KWinProbe::views()) {
            // KWin tells windows of the same title apart by a number it
            // adds to the title ("Title <2>").
            if (view.pid == pid
                && (view.title == title || view.title.startsWith(title + QStringLiteral(" <"))))
                // KWin names its windows by no number a test can use: the
                // process and title do.
                return { 1, pid, title, view.active, view.client };
        }
        break;
    case Kind::MutterX11: {
        // The managed windows, read with xprop as a pager reads them.
        QProcess list;
        list.start(QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST"),
                QStringLiteral("_NET_ACTIVE_WINDOW") });
        if (!list.waitForFinished(10000))
            break;
        const QStringList lines = QString::fromLatin1(list.readAllStandardOutput()).split(u'\n');
        const auto ids = [](const QString& line) {
            QList<qint64> found;
            const QString values = line.section(u'#', 1);
            for (const QString& value : values.split(u',', Qt::SkipEmptyParts))
                found << value.trimmed().toLongLong(nullptr, 16);
            return found;
        };
        QList<qint64> clients;
        qint64 active = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("_NET_CLIENT_LIST")))
                clients = ids(line);
            else if (line.startsWith(QLatin1String("_NET_ACTIVE_WINDOW")) && !ids(line).isEmpty())
                active = ids(line).constFirst();
        }
        XConnection x;
        for (const qint64 id : clients) {
            if ((pid == QCoreApplication::applicationPid()) != isOurs(id))
                continue;
            QProcess name;
            name.start(QStringLiteral("xprop"),
                { QStringLiteral("-id"), QString::number(id), QStringLiteral("-notype"),
                    QStringLiteral("_NET_WM_NAME") });
            if (!name.waitForFinished(10000))
                continue;
            const QString said = QString::fromUtf8(name.readAllStandardOutput()).trimmed();
            if (said != QStringLiteral("_NET_WM_NAME = \"%1\"").arg(title))
                continue;
            QRect client;
            auto* geometry = xcb_get_geometry_reply(
                x.get(), xcb_get_geometry(x.get(), static_cast<xcb_window_t>(id)), nullptr);
            auto* placed = xcb_translate_coordinates_reply(x.get(),
                xcb_translate_coordinates(x.get(), static_cast<xcb_window_t>(id), x.root(), 0, 0),
                nullptr);
            if (geometry != nullptr && placed != nullptr)
                client = QRect(placed->dst_x, placed->dst_y, geometry->width, geometry->height);
            std::free(geometry);
            std::free(placed);
            return { id, pid, title, id == active, client };
        }
        break;
    }
    default: // no list to read (Lacks)
        break;
    }
    return {};
}

namespace {

// KWin takes screenshots through an effect of its own, which needs OpenGL
// compositing: without a GPU, KWin 6 composites with QPainter and leaves it
// out (KWin 5 draws with the software OpenGL driver).
bool kwinScreenshotsLoaded()
{
    static const bool loaded = [] {
        QDBusInterface effects(QStringLiteral("org.kde.KWin"), QStringLiteral("/Effects"),
            QStringLiteral("org.kde.kwin.Effects"));
        const QDBusReply<bool> reply
            = effects.call(QStringLiteral("isEffectLoaded"), QStringLiteral("screenshot"));
        return reply.isValid() && reply.value();
    }();
    return loaded;
}

// mutter's screen cast of a part of the screen, as a screen-sharing program
// asks for it: the cast's PipeWire stream, of which GStreamer's PipeWire
// source takes one frame. The lane runs PipeWire beside mutter.
class CastWatch : public QObject
{
    Q_OBJECT
public:
    quint32 node = 0;
public Q_SLOTS:
    void added(quint32 id) { node = id; }
};

QImage mutterCast(const QRect& area)
{
    const QString pipewire = qEnvironmentVariable("RUVUD_PIPEWIRE_RUNTIME_DIR");
    if (pipewire.isEmpty())
        return {};
    const QString service = QStringLiteral("org.gnome.Mutter.ScreenCast");
    QDBusInterface cast(service, QStringLiteral("/org/gnome/Mutter/ScreenCast"), service);
    const QDBusReply<QDBusObjectPath> session
        = cast.call(QStringLiteral("CreateSession"), QVariantMap());
    if (!session.isValid())
        return {};
    QDBusInterface control(service, session.value().path(), service + QStringLiteral(".Session"));
    const auto stop = qScopeGuard([&] { control.call(QStringLiteral("Stop")); });
    const QDBusReply<QDBusObjectPath> stream = control.call(QStringLiteral("RecordArea"), area.x(),
        area.y(), area.width(), area.height(), QVariantMap());
    if (!stream.isValid())
        return {};
    CastWatch watch;
    QDBusConnection::sessionBus().connect(service, stream.value().path(),
        service + QStringLiteral(".Stream"), QStringLiteral("PipeWireStreamAdded"), &watch,
        SLOT(added(quint32)));
    control.call(QStringLiteral("Start"));
    if (!QTest::qWaitFor([&] { return watch.node != 0; }, 30000))
        return {};
    QProcess frame;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), pipewire);
    frame.setProcessEnvironment(env);
    frame.start(QStringLiteral("gst-launch-1.0"),
        { QStringLiteral("-q"), QStringLiteral("pipewiresrc"),
            QStringLiteral("path=%1").arg(watch.node), QStringLiteral("num-buffers=1"),
            QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"),
            QStringLiteral("pngenc"), QStringLiteral("!"), QStringLiteral("fdsink"),
            QStringLiteral("fd=1") });
    // The program under test shares this thread: it goes on while the frame
    // comes.
    if (!QTest::qWaitFor([&] { return frame.state() == QProcess::NotRunning; }, 30000)
        || frame.exitCode() != 0) {
        frame.kill();
        qWarning(
            "no frame from mutter's screen cast: %s", frame.readAllStandardError().constData());
        return {};
    }
    return QImage::fromData(frame.readAllStandardOutput(), "PNG");
}

} // namespace

QString cannotGrab()
{
    if (kind() == Kind::MutterWayland && !qEnvironmentVariableIsEmpty("RUVUD_PIPEWIRE_RUNTIME_DIR"))
        return {};
    if (kind() == Kind::KWinWayland && !kwinScreenshotsLoaded())
        return QStringLiteral("KWin has no screenshot effect here: it needs OpenGL compositing, "
                              "and KWin composites with QPainter on this machine");
    return QString::fromUtf8(lacks().grab);
}

QImage grab(const Window& window, const QRect& area)
{
    switch (kind()) {
    case Kind::Sway:
        return SwayProbe::grab(area.translated(window.client.topLeft()));
    case Kind::KWinWayland:
        return kwinGrab(area.translated(window.client.topLeft()));
    case Kind::MutterWayland: // a window's place is not known there
        return window.id == 0 ? mutterCast(area) : QImage();
    case Kind::KWinX11: {
        // Xvfb's screen, which KWin composites into.
        const XConnection x;
        return x.ok() ? x.image(x.root(), area.translated(window.client.topLeft())) : QImage();
    }
    case Kind::MutterX11: {
        // Xwayland keeps no screen of its own: the window's contents as the
        // X server holds them for mutter, which draws them.
        const XConnection x;
        return x.ok() ? x.image(static_cast<xcb_window_t>(window.id), area) : QImage();
    }
    default:
        return {}; // no screen to read (Lacks)
    }
}

QString cannotType()
{
    if (kind() == Kind::KWinWayland && qEnvironmentVariableIsEmpty("RUVUD_KWIN_KEYS"))
        return QStringLiteral("KWin offers no virtual keyboard, and the lane names no "
                              "fake-input client (RUVUD_KWIN_KEYS)");
    return QString::fromUtf8(lacks().type);
}

namespace {

// mutter's remote desktop, as a remote-desktop client types: one session
// for the run, its keyboard a device of the seat.
const QString RemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

// The session's path, empty where it could not start.
const QString& mutterSession()
{
    const QString& service = RemoteDesktop;
    static const QString session = [&] {
        QDBusInterface remote(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service);
        const QDBusReply<QDBusObjectPath> made = remote.call(QStringLiteral("CreateSession"));
        if (!made.isValid())
            return QString();
        const QString path = made.value().path();
        QDBusInterface(service, path, service + QStringLiteral(".Session"))
            .call(QStringLiteral("Start"));
        return path;
    }();
    return session;
}

bool mutterKeysym(quint32 keysym, bool pressed)
{
    const QString& session = mutterSession();
    if (session.isEmpty())
        return false;
    const QDBusMessage reply
        = QDBusInterface(RemoteDesktop, session, RemoteDesktop + QStringLiteral(".Session"))
              .call(QStringLiteral("NotifyKeyboardKeysym"), keysym, pressed);
    return reply.type() != QDBusMessage::ErrorMessage;
}

bool mutterType(const QString& chord)
{
    static const QHash<QString, quint32> keysyms {
        { QStringLiteral("alt"), 0xffe9 }, // Alt_L
        { QStringLiteral("shift"), 0xffe1 }, // Shift_L
        { QStringLiteral("Return"), 0xff0d },
    };
    QList<quint32> keys;
    for (const QString& key : chord.split(u'+'))
        keys << keysyms.value(key, key.size() == 1 ? key.at(0).unicode() : 0);
    if (keys.contains(0U))
        return false;
    bool ok = true;
    for (const quint32 key : keys)
        ok = mutterKeysym(key, true) && ok;
    for (auto key = keys.crbegin(); key != keys.crend(); ++key)
        ok = mutterKeysym(*key, false) && ok;
    return ok;
}

// KWin's fake input, through a client of the test's own (kwinkeys.c): KWin
// offers no virtual keyboard to other clients.
bool kwinType(const QString& chord)
{
    // The lane's command, which runs the client as KWin's user.
    const QString command = qEnvironmentVariable("RUVUD_KWIN_KEYS");
    if (command.isEmpty())
        return false;
    QProcess keys;
    keys.start(command, { chord });
    if (!keys.waitForFinished(30000) || keys.exitStatus() != QProcess::NormalExit) {
        keys.kill();
        return false;
    }
    if (keys.exitCode() != 0)
        qWarning("kwin-keys: %s", keys.readAllStandardError().constData());
    return keys.exitCode() == 0;
}

} // namespace

bool readyToType()
{
    // mutter's seat has a keyboard once a remote desktop's first key has
    // come: a Shift pressed and let go.
    return kind() != Kind::MutterWayland || mutterType(QStringLiteral("shift"));
}

bool type(const QStringList& chords)
{
    if (kind() == Kind::MutterWayland || kind() == Kind::KWinWayland) {
        for (const QString& chord : chords) {
            if (!(kind() == Kind::MutterWayland ? mutterType(chord) : kwinType(chord)))
                return false;
        }
        return true;
    }
    if (kind() == Kind::Sway) {
        // One virtual keyboard for them all: sway can drop the first key of
        // a new one.
        QStringList arguments;
        for (const QString& chord : chords) {
            QStringList keys = chord.split(u'+');
            const QString key = keys.takeLast();
            for (const QString& modifier : keys)
                arguments << QStringLiteral("-M") << modifier;
            arguments << QStringLiteral("-k") << key;
            for (const QString& modifier : keys)
                arguments << QStringLiteral("-m") << modifier;
        }
        return SwayProbe::type(arguments);
    }
    // The X server's test extension, as xdotool drives it.
    QStringList arguments;
    for (const QString& chord : chords)
        arguments << QStringLiteral("key") << chord;
    QProcess press;
    press.start(QStringLiteral("xdotool"), arguments);
    return press.waitForFinished(10000) && press.exitCode() == 0;
}

int menusShown()
{
    // The menus Qt opens on X11 are override-redirect windows of the root's:
    // the mapped ones are counted, as the X server lists them.
    const XConnection x;
    if (!x.ok())
        return 0;
    xcb_query_tree_reply_t* tree
        = xcb_query_tree_reply(x.get(), xcb_query_tree(x.get(), x.root()), nullptr);
    if (tree == nullptr)
        return 0;
    int shown = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            x.get(), xcb_get_window_attributes(x.get(), children[i]), nullptr);
        if (attributes != nullptr && attributes->override_redirect != 0
            && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            ++shown;
        std::free(attributes);
    }
    std::free(tree);
    return shown;
}

void focus(const Window& window)
{
    switch (kind()) {
    case Kind::Sway:
        SwayProbe::command(QStringLiteral("[con_id=%1] focus").arg(window.id));
        break;
    case Kind::MutterX11:
        QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("windowactivate"), QString::number(window.id) });
        break;
    case Kind::KWinX11:
    case Kind::KWinWayland:
        KWinProbe::run(QStringLiteral(R"(
for (var i = 0; i < WINDOWS.length; ++i) {
    var c = WINDOWS[i];
    if (c.pid == %1 && (c.caption == %2 || c.caption.indexOf(%2 + " <") == 0)) {
        if (workspace.windowList)
            workspace.activeWindow = c;
        else
            workspace.activeClient = c;
    }
}
print(MARK + "done");
)")
                           .arg(window.pid)
                           .arg(QStringLiteral("\"%1\"").arg(window.title)));
        break;
    case Kind::MutterWayland:
    case Kind::Other:
        break;
    }
}

void WaylandTrace::add(const QString& text)
{
    m_pending += text;
    for (qsizetype end = m_pending.indexOf(u'\n'); end >= 0; end = m_pending.indexOf(u'\n')) {
        line(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

void WaylandTrace::line(const QString& text)
{
    static const QRegularExpression surface(
        QStringLiteral("get_xdg_surface\\(new id xdg_surface[@#](\\d+), wl_surface[@#](\\d+)\\)"));
    static const QRegularExpression toplevel(
        QStringLiteral("xdg_surface[@#](\\d+)\\.get_toplevel\\(new id xdg_toplevel[@#](\\d+)\\)"));
    static const QRegularExpression title(
        QStringLiteral("xdg_toplevel[@#](\\d+)\\.set_title\\(\"(.*)\"\\)"));
    static const QRegularExpression gone(QStringLiteral("xdg_toplevel[@#](\\d+)\\.destroy\\(\\)"));
    static const QRegularExpression enter(
        QStringLiteral("wl_keyboard[@#]\\d+\\.enter\\(\\d+, wl_surface[@#](\\d+)"));
    static const QRegularExpression leave(
        QStringLiteral("wl_keyboard[@#]\\d+\\.leave\\(\\d+, wl_surface[@#](\\d+)"));
    QRegularExpressionMatch match;
    if ((match = surface.match(text)).hasMatch()) {
        m_surfaceOf.insert(match.captured(1), match.captured(2));
    } else if ((match = toplevel.match(text)).hasMatch()) {
        m_toplevelSurface.insert(match.captured(2), m_surfaceOf.value(match.captured(1)));
    } else if ((match = title.match(text)).hasMatch()) {
        m_title.insert(match.captured(1), match.captured(2));
    } else if ((match = gone.match(text)).hasMatch()) {
        m_title.remove(match.captured(1));
        m_toplevelSurface.remove(match.captured(1));
    } else if ((match = enter.match(text)).hasMatch()) {
        m_focused = match.captured(1);
    } else if ((match = leave.match(text)).hasMatch() && match.captured(1) == m_focused) {
        m_focused.clear();
    }
}

Window WaylandTrace::find(const QString& title) const
{
    for (auto it = m_title.cbegin(); it != m_title.cend(); ++it) {
        if (it.value() == title) {
            const QString surface = m_toplevelSurface.value(it.key());
            return { it.key().toLongLong(), 0, title, !surface.isEmpty() && surface == m_focused,
                {} };
        }
    }
    return {};
}

} // namespace SessionDesktop

#include "sessiondesktop.moc"
