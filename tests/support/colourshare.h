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
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    qint64 matching = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAbs(qRed(line[x]) - colour.red()) <= tolerance
                && qAbs(qGreen(line[x]) - colour.green()) <= tolerance
                && qAbs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++matching;
        }
    }
    return static_cast<double>(matching) / (pixels.width() * pixels.height());
}
