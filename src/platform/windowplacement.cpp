#include "windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// A top-level window's position is its frame's.
void centreFrame(QWidget* window, QRect frame, const QPoint& centre)
{
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom());
}

// The window's frame as the platform knows it, or, before it is shown, as
// the style's frame width and title bar make it; `roomy` takes at least a
// thin frame and a common title bar, as window managers draw wider ones than
// the style's own.
QMargins knownOrLikelyMargins(const QWidget* window, bool roomy)
{
    const QMargins margins = frameMargins(window);
    if (!margins.isNull())
        return margins;
    const QStyle* style = window->style();
    int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    if (roomy) {
        frame = std::max(3, frame);
        title = std::max(22, title);
    }
    return QMargins(frame, title, frame, frame);
}

// A window shown and not framed by the window manager yet.
constexpr const char* AwaitingFrameProperty = "ruvudAwaitingFrame";

// The window manager draws the frame around a window that stays where the
// program put it (the window's gravity is static): the window does not move
// then, but is shown in its frame, so the frame is looked for when the window
// moves and when it is first drawn.
class FramedOnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event's type first: the web engine's own objects come through
        // here too, of classes built without type information.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::Popup
                && widget->windowType() != Qt::ToolTip)
                widget->setProperty(AwaitingFrameProperty, true);
        } else if (type == QEvent::Move && event->spontaneous() && watched->isWidgetType()) {
            placeIfFramed(static_cast<QWidget*>(watched));
        } else if (type == QEvent::Expose && watched->isWindowType()) {
            if (QWidget* widget = QWidget::find(static_cast<QWindow*>(watched)->winId()))
                placeIfFramed(widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void placeIfFramed(QWidget* window)
    {
        if (!window->isWindow() || !window->property(AwaitingFrameProperty).toBool()
            || window->frameGeometry() == window->geometry())
            return;
        window->setProperty(AwaitingFrameProperty, false);
        WindowPlacement::keepOnScreen(window, WindowPlacement::screenFor(window));
    }
};

} // namespace

namespace WindowPlacement {

void centreOnOwner(QWidget* window, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    const QWidget* ownerWindow = owner->window();
    QMargins margins = frameMargins(window);
    if (margins.isNull())
        margins = frameMargins(ownerWindow);
    centreFrame(window, QRect(QPoint(0, 0), window->size().grownBy(margins)),
        ownerWindow->frameGeometry().center());
    keepOnScreen(window, screenFor(owner));
}

void centreOnScreen(QWidget* window, const QScreen* screen)
{
    if (screen == nullptr)
        return;
    centreFrame(window, window->frameGeometry(), screen->availableGeometry().center());
    keepOnScreen(window, screen);
}

void moveToScreen(QWidget* window, QScreen* screen)
{
    QWindow* handle = window->windowHandle();
    if (screen != nullptr && handle != nullptr && handle->screen() != screen)
        handle->setScreen(screen);
}

void keepOnScreen(QWidget* window, const QScreen* screen)
{
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // A window placed as designed stays there: only a frame that is off the
    // area by the style's own measure is moved.
    const QSize frame = window->size().grownBy(knownOrLikelyMargins(window, false));
    const QPoint at = window->pos(); // the frame's top left corner
    const int x
        = std::max(area.left(), std::min(at.x(), area.left() + area.width() - frame.width()));
    const int y
        = std::max(area.top(), std::min(at.y(), area.top() + area.height() - frame.height()));
    if (QPoint(x, y) != at)
        window->move(x, y);
}

QSize room(const QWidget* window, const QScreen* screen)
{
    if (screen == nullptr)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(knownOrLikelyMargins(window, true));
}

QScreen* screenFor(const QWidget* owner)
{
    if (owner != nullptr && owner->window()->screen() != nullptr)
        return owner->window()->screen();
    return QGuiApplication::primaryScreen();
}

void bringForward(QWidget* window)
{
    // Clears only the minimised bit, so a window that was maximised before comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void keepFramedWindowsOnScreen()
{
    if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    qApp->installEventFilter(new FramedOnScreen(qApp));
}

} // namespace WindowPlacement
