#pragma once

#include <QRect>
#include <QWidget>

// Lengths on the windows are designed in twips: 15 to a device-independent
// pixel. Positions stay in twips in the code and go through these helpers.
namespace Twips {

inline constexpr int PerPixel = 15;

// A rectangle on a window, in twips.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr int toPixels(double twips)
{
    const double px = twips / PerPixel;
    return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

constexpr int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

inline QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

inline QSize size(const Rect& rect)
{
    return size(rect.width, rect.height);
}

inline void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

inline void place(QWidget* widget, const Rect& rect)
{
    place(widget, rect.left, rect.top, rect.width, rect.height);
}

inline void move(QWidget* widget, int left, int top)
{
    widget->move(toPixels(left), toPixels(top));
}

inline int left(const QWidget* widget)
{
    return fromPixels(widget->x());
}
inline int top(const QWidget* widget)
{
    return fromPixels(widget->y());
}
inline int width(const QWidget* widget)
{
    return fromPixels(widget->width());
}
inline int height(const QWidget* widget)
{
    return fromPixels(widget->height());
}

// A length read back from a widget: the twips it was last set to while the
// widget still has the pixels that value gave, else the measured pixels in
// twips. Steps of a number of twips that is no whole number of pixels then
// keep their size instead of drifting with each rounding.
constexpr int readBack(int measuredPixels, int lastSetTwips)
{
    return toPixels(lastSetTwips) == measuredPixels ? lastSetTwips : fromPixels(measuredPixels);
}

// The height in pixels of the frame around a top-level window (title bar
// and borders), 0 where the platform reports none. Read it once the window
// manager has framed the window, not while a resize is under way: until the
// window manager has answered, the window reports a size it had before.
inline int frameHeightPixels(const QWidget* window)
{
    return window->frameGeometry().height() - window->height();
}

// The outer height in pixels of a window with a client area `clientPixels`
// high in a frame `framePixels` high.
constexpr int outerHeightPixels(int clientPixels, int framePixels)
{
    return clientPixels + framePixels;
}

// The client height in pixels that gives a window in a frame `framePixels`
// high the outer height `twips`.
constexpr int clientHeightForOuter(int twips, int framePixels)
{
    const int client = toPixels(twips) - framePixels;
    return client < 0 ? 0 : client;
}

} // namespace Twips
