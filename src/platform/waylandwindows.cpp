#include "waylandwindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include "modalshow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

WaylandWindows::Offer g_offer;

constexpr Qt::WindowStates Stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr const char* FixedSizeProperty = "ruvudFixedSize";

bool willRunOnWayland()
{
    // A socket handed over by the parent can be taken only once: by the toolkit.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return false;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}

void global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    auto* offer = static_cast<WaylandWindows::Offer*>(data);
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        offer->serverSideDecorations = true;
    else if (std::strcmp(interface, "wl_seat") == 0)
        offer->seat = true;
    // GNOME's and KDE's own interfaces: their compositors keep a window's
    // children above it.
    else if (std::strcmp(interface, "gtk_shell1") == 0
        || std::strcmp(interface, "org_kde_kwin_shadow_manager") == 0)
        offer->keepsChildrenAbove = true;
}

void globalRemove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener RegistryListener = { global, globalRemove };

// The windows the program keeps at their size: those whose smallest and
// largest sizes are the same.
bool fixedSize(const QWindow* window)
{
    return window->minimumSize() == window->maximumSize();
}

void letAnySize(QWindow* window)
{
    window->setProperty(FixedSizeProperty, window->minimumSize());
    window->setMinimumSize(QSize(0, 0));
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

bool isAncestor(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Whether the modal window keeps input from the window.
bool blocks(const QWidget* modal, const QWidget* window)
{
    if (modal == nullptr || window == modal)
        return false;
    if (modal->windowModality() == Qt::WindowModal)
        return isAncestor(window, modal);
    return !isAncestor(modal, window);
}

} // namespace

WaylandWindows::WaylandWindows(QObject* parent)
    : QObject(parent)
{
}

void WaylandWindows::prepare()
{
    if (!willRunOnWayland())
        return;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return;
    Offer offer;
    offer.connected = true;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &offer);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    g_offer = offer;

    if (offer.serverSideDecorations
        && !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    if (!offer.seat && !qEnvironmentVariableIsSet("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", "compose");
}

WaylandWindows::Offer WaylandWindows::offer()
{
    return g_offer;
}

void WaylandWindows::install()
{
    if (qGuiApp == nullptr || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    qGuiApp->installEventFilter(new WaylandWindows(qGuiApp));
}

// A fixed-size window asked to fill the screen (by the title-bar button the
// toolkit draws, or by the compositor) is held there by the compositor until
// it answers, and a compositor may end a program whose frame then keeps its
// size. So for that moment the window takes any size; once the compositor
// has put it in that state, the program asks for the normal state back, and
// there the window is fixed at its size again.
void WaylandWindows::watchStates(QWindow* window)
{
    if (window == nullptr || window->property("ruvudStatesWatched").toBool())
        return;
    window->setProperty("ruvudStatesWatched", true);
    connect(window, &QWindow::windowStateChanged, this, [window](Qt::WindowState state) {
        if ((state & Stretched) != 0 && fixedSize(window)
            && !window->property(FixedSizeProperty).isValid())
            letAnySize(window);
    });
}

// The state the compositor has put a window in.
void WaylandWindows::stateApplied(QWindow* window)
{
    const QVariant fixed = window->property(FixedSizeProperty);
    if ((window->windowStates() & Stretched) != 0) {
        if (!fixed.isValid()) {
            if (!fixedSize(window))
                return;
            letAnySize(window);
        }
        // Asked once the toolkit has taken the state in as the one it is in.
        QPointer<QWindow> guarded(window);
        QTimer::singleShot(0, window, [guarded] {
            if (guarded && (guarded->windowStates() & Stretched) != 0)
                guarded->setWindowStates(guarded->windowStates() & ~Stretched);
        });
        return;
    }
    if (!fixed.isValid())
        return;
    window->setProperty(FixedSizeProperty, QVariant());
    window->setMinimumSize(fixed.toSize());
    window->setMaximumSize(fixed.toSize());
    window->resize(fixed.toSize());
}

// A size the compositor gave a window. A fixed-size window that the
// compositor tiles, or a size it sends for a moment the window has already
// left, is taken by the toolkit although the window can neither grow nor
// shrink (a tiled window may keep a size of its own; only a maximized one
// must fill its place, and there the window takes any size for the moment).
// The window is put back to its size at once, before anything reads it, and
// the widgets never see the other size.
bool WaylandWindows::sizeGiven(QWindow* window, const QResizeEvent* event)
{
    if (!fixedSize(window) || event->size() == window->minimumSize()
        || window->property(FixedSizeProperty).isValid()
        || (window->windowStates() & Stretched) != 0)
        return false;
    window->resize(window->minimumSize());
    return true;
}

void WaylandWindows::raiseModal()
{
    m_raisePending = false;
    QWidget* modal = QApplication::activeModalWidget();
    // Mapping a window anew moves the keyboard off it and back: the window
    // below is activated for that moment, which must not map the box again.
    if (modal == nullptr || !modal->isVisible() || modal->isActiveWindow())
        return;
    // Wayland lets a window ask to be activated, no more: the compositor
    // gives it the keyboard, or, where its user chose so, marks it as asking
    // for attention; but it may leave it below the window that was clicked.
    // A window mapped anew comes on top, where the compositor places a new
    // window. A compositor that keeps a box above its owner by itself (GNOME's,
    // KDE's) has it on top already, wherever the user moved it: there the box
    // only asks for the keyboard.
    if (auto* dialog = qobject_cast<QDialog*>(modal);
        dialog != nullptr && !g_offer.keepsChildrenAbove)
        ModalShow::mapAgain(*dialog);
    modal->activateWindow();
}

bool WaylandWindows::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the web engine's own objects come through here
    // too, of classes built without type information.
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (event->spontaneous() && watched->isWindowType())
            stateApplied(static_cast<QWindow*>(watched));
        break;
    case QEvent::Resize:
        if (event->spontaneous() && watched->isWindowType())
            return sizeGiven(static_cast<QWindow*>(watched), static_cast<QResizeEvent*>(event));
        break;
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            watchStates(static_cast<QWidget*>(watched)->windowHandle());
        break;
    case QEvent::WindowActivate:
        // The compositor stacks and focuses windows as it likes; a click on
        // a window that a modal box blocks would leave the box behind it,
        // and the keys with a window that takes none.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && !m_raisePending
            && blocks(QApplication::activeModalWidget(), static_cast<QWidget*>(watched))) {
            // The request carries the serial of the input that activated
            // the window: the click's, which the compositor sends just
            // after the focus.
            m_raisePending = true;
            QTimer::singleShot(100, this, &WaylandWindows::raiseModal);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool WaylandWindows::placeAgainIfPastScreen(
    QDialog& window, int grownOuterPixels, int placedOuterPixels)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || window.screen() == nullptr || !window.isVisible())
        return false;
    const int screenHeight = window.screen()->availableGeometry().height();
    const int placedTop = (screenHeight - placedOuterPixels) / 2;
    if (placedTop + grownOuterPixels <= screenHeight)
        return false;
    ModalShow::mapAgain(window);
    return true;
}

void WaylandWindows::boundTeardown(int status)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (qGuiApp == nullptr || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // A teardown takes milliseconds; this thread ends with the process.
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
#else
    Q_UNUSED(status);
#endif
}
