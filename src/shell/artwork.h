#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Our artwork, drawn from its vector source at the size it is shown and at
// the screen's device pixel ratio, so it stays sharp at any scale.
namespace Artwork {

// ":/artwork/<name>"
QString path(const QString& name);

QPixmap pixmap(const QString& name, QSize logicalSize, qreal devicePixelRatio);

// An icon with the usual sizes rendered from the vector source.
QIcon icon(const QString& name);

} // namespace Artwork
