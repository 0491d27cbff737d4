#include "artwork.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace Artwork {

QString path(const QString& name)
{
    return QStringLiteral(":/artwork/") + name;
}

QPixmap pixmap(const QString& name, QSize logicalSize, qreal devicePixelRatio)
{
    const QSize device(qCeil(logicalSize.width() * devicePixelRatio),
                       qCeil(logicalSize.height() * devicePixelRatio));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path(name));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon icon(const QString& name)
{
    // QIcon renders SVG sources at any requested size through the SVG icon engine.
    return QIcon(path(name));
}

} // namespace Artwork
