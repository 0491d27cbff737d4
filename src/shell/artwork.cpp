#include "artwork.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QtMath>

#include <cstring>

namespace {

// The picture at a size in device pixels: the drawing made at build time if
// there is one, else drawn now.
QImage bakedOrDrawn(const QString& name, QSize device)
{
    const QResource baked(Artwork::bakedPath(name, device));
    const qint64 bytes = qint64(device.width()) * device.height() * 4;
    if (baked.isValid() && baked.compressionAlgorithm() == QResource::NoCompression
        && baked.size() == bytes) {
        QImage image(device, QImage::Format_RGBA8888_Premultiplied);
        std::memcpy(image.bits(), baked.data(), static_cast<std::size_t>(bytes));
        return image;
    }
    Artwork::drawn(name, device);
    return Artwork::draw(Artwork::path(name), device);
}

// Draws an icon from its vector source at each size asked for, keeping the
// drawing's proportions, and keeps what it drew. Qt's own SVG icon engine
// does the same but is a plugin, found and loaded at the first icon of a run.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString& name)
        : m_name(name)
    {
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = renderer().defaultSize();
        if (!actual.isEmpty())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty())
            return {};
        const QString key = QStringLiteral("ruvud-icon:%1:%2x%3:%4")
                                .arg(m_name)
                                .arg(actual.width())
                                .arg(actual.height())
                                .arg(static_cast<int>(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap::fromImage(bakedOrDrawn(m_name, actual));
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap generated
                = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale
            = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * scale, mode, state);
        drawn.setDevicePixelRatio(scale);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        const QPoint at(rect.x() + (rect.width() - shown.width()) / 2,
            rect.y() + (rect.height() - shown.height()) / 2);
        painter->drawPixmap(at, drawn);
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_name); }
    QString key() const override { return QStringLiteral("ruvud-svg"); }

private:
    QSvgRenderer& renderer()
    {
        if (!m_renderer.isValid())
            m_renderer.load(Artwork::path(m_name));
        return m_renderer;
    }

    QString m_name;
    QSvgRenderer m_renderer;
};

} // namespace

namespace Artwork {

QString path(const QString& name)
{
    return QStringLiteral(":/artwork/") + name;
}

QImage draw(const QString& svgFile, QSize deviceSize)
{
    QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgFile);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(deviceSize)));
    painter.end();
    return image;
}

QString bakedFileName(const QString& name, QSize deviceSize)
{
    return QStringLiteral("%1@%2x%3.rgba")
        .arg(name)
        .arg(deviceSize.width())
        .arg(deviceSize.height());
}

QString bakedPath(const QString& name, QSize deviceSize)
{
    return QStringLiteral(":/artwork-baked/") + bakedFileName(name, deviceSize);
}

QPixmap pixmap(const QString& name, QSize logicalSize, qreal devicePixelRatio)
{
    const QSize device(qCeil(logicalSize.width() * devicePixelRatio),
        qCeil(logicalSize.height() * devicePixelRatio));
    // A picture shown at the same size on several windows or panels is drawn
    // once; QPixmapCache holds it (and may let it go, then it is made again).
    const QString key = QStringLiteral("ruvud-artwork:%1:%2x%3@%4")
                            .arg(name)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(bakedOrDrawn(name, device));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon icon(const QString& name)
{
    // The icons of one file share their engine, and so what it has drawn.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(new SvgIconEngine(name)));
    return *it;
}

Seam<void(const QString&, QSize)> drawn { [](const QString&, QSize) {} };

} // namespace Artwork
