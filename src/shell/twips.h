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

} // namespace Twips
