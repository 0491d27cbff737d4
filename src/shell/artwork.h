#pragma once

#include "platform/seam.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

// Our artwork, drawn from its vector source at the size it is shown and at
// the screen's device pixel ratio, so it stays sharp at any scale.
//
// The pictures that the splash and the main window show at start are drawn
// when the program is built, at pixel ratios 1 and 2 (see
// src/resources/CMakeLists.txt), with the same drawing code; a start then
// only copies them. Any other size or ratio is drawn when it is first shown.
namespace Artwork {

// ":/artwork/<name>"
QString path(const QString& name);

// The picture at a size in device-independent pixels, for a pixel ratio.
// Each size and ratio is drawn once and then kept.
QPixmap pixmap(const QString& name, QSize logicalSize, qreal devicePixelRatio);

// An icon with the usual sizes rendered from the vector source.
QIcon icon(const QString& name);

// Draws a vector picture file, stretched to a size in device pixels.
QImage draw(const QString& svgFile, QSize deviceSize);

// Where the drawing made at build time of a picture at a size in device
// pixels is kept: premultiplied RGBA bytes, row after row.
QString bakedPath(const QString& name, QSize deviceSize);
QString bakedFileName(const QString& name, QSize deviceSize);

// Called each time pixmap() draws a picture while the program runs (it was
// neither kept nor made at build time); the real call does nothing, and a
// test watches through it.
extern Seam<void(const QString& name, QSize deviceSize)> drawn;

} // namespace Artwork
