#pragma once

#include <QRect>
#include <QWidget>

// Lengths on the windows are designed in twips: 15 to a device-independent
// pixel. Positions stay in twips in the code and go through these helpers.
namespace Twips {

inline constexpr int PerPixel = 15;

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

inline void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

inline void move(QWidget* widget, int left, int top)
{
    widget->move(toPixels(left), toPixels(top));
}

inline int left(const QWidget* widget) { return fromPixels(widget->x()); }
inline int top(const QWidget* widget) { return fromPixels(widget->y()); }
inline int width(const QWidget* widget) { return fromPixels(widget->width()); }
inline int height(const QWidget* widget) { return fromPixels(widget->height()); }

// A length read back from a widget: the twips it was last set to while the
// widget still has the pixels that value gave, else the measured pixels in
// twips. Steps of a number of twips that is no whole number of pixels then
// keep their size instead of drifting with each rounding.
constexpr int readBack(int measuredPixels, int lastSetTwips)
{
    return toPixels(lastSetTwips) == measuredPixels ? lastSetTwips : fromPixels(measuredPixels);
}

// The outer height of a top-level window in pixels: title bar and borders
// included. Where the platform reports no frame, it is the client height.
inline int outerHeightPixels(const QWidget* window)
{
    return window->frameGeometry().height();
}

// The client height in pixels that gives a top-level window the outer height
// `twips`, with the frame the window has now.
inline int clientHeightForOuter(const QWidget* window, int twips)
{
    const int frame = window->frameGeometry().height() - window->height();
    const int client = toPixels(twips) - frame;
    return client < 0 ? 0 : client;
}

} // namespace Twips
