#pragma once

#include <QColor>
#include <QImage>
#include <QtGlobal>

// The share of the picture's pixels that have the colour, each channel within
// `tolerance` of it; none of an empty picture.
inline double colourShare(const QImage& shot, const QColor& colour, int tolerance)
{
    if (shot.isNull() || shot.width() * shot.height() == 0)
        return 0.0;
    qint64 matching = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance
                && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                ++matching;
        }
    }
    return static_cast<double>(matching) / (shot.width() * shot.height());
}
