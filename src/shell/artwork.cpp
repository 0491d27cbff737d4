#include "artwork.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtMath>

namespace {

// One icon object per file: each renders a size once and keeps it, whichever
// control shows it. Emptied before the application's windowing ends.
QHash<QString, QIcon>* g_icons = nullptr;

void dropIcons()
{
    delete g_icons;
    g_icons = nullptr;
}

} // namespace

namespace Artwork {

QString path(const QString& name)
{
    return QStringLiteral(":/artwork/") + name;
}

QPixmap pixmap(const QString& name, QSize logicalSize, qreal devicePixelRatio)
{
    const QSize device(qCeil(logicalSize.width() * devicePixelRatio),
        qCeil(logicalSize.height() * devicePixelRatio));
    // A picture shown at the same size on several windows or panels is drawn
    // once; QPixmapCache holds it (and may let it go, then it is drawn again).
    const QString key = QStringLiteral("ruvud-artwork:%1:%2x%3@%4")
                            .arg(name)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(device);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path(name));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon icon(const QString& name)
{
    // QIcon renders SVG sources at any requested size through the SVG icon engine.
    if (QCoreApplication::instance() == nullptr)
        return QIcon(path(name));
    if (g_icons == nullptr) {
        g_icons = new QHash<QString, QIcon>;
        qAddPostRoutine(dropIcons);
    }
    auto it = g_icons->find(name);
    if (it == g_icons->end())
        it = g_icons->insert(name, QIcon(path(name)));
    return *it;
}

} // namespace Artwork
