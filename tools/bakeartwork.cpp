// bakeartwork OUTDIR SVGDIR
//
// Draws each picture shown at start (shell/startpictures.h) from SVGDIR at
// each of its sizes and pixel ratios, with the program's own drawing code,
// and writes OUTDIR/NAME@WxH.rgba: its premultiplied RGBA bytes, row after
// row, W by H device pixels. OUTDIR/baked.qrc lists them for the resource
// compiler: the build compiles them into the program, so that the pictures
// shown at start are copied rather than drawn.
#include "shell/artwork.h"
#include "shell/startpictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

bool writePicture(const QString& svgFile, QSize size, const QString& outFile)
{
    const QImage image
        = Artwork::draw(svgFile, size).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QFile file(outFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        if (file.write(row, qint64(image.width()) * 4) != qint64(image.width()) * 4)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bakeartwork OUTDIR SVGDIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir sources(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    QStringList written;
    for (const StartPictures::Picture& picture : StartPictures::all()) {
        const QString name
            = QString::fromLatin1(picture.file.data(), static_cast<qsizetype>(picture.file.size()));
        if (!QFile::exists(sources.filePath(name))) {
            std::fprintf(stderr, "bakeartwork: no picture %s\n", qPrintable(name));
            return 1;
        }
        for (int ratio : StartPictures::PixelRatios) {
            const QSize size(picture.width * ratio, picture.height * ratio);
            const QString file = Artwork::bakedFileName(name, size);
            if (written.contains(file))
                continue;
            if (!writePicture(sources.filePath(name), size, out.filePath(file)))
                return 1;
            written << file;
        }
    }
    QFile list(out.filePath(QStringLiteral("baked.qrc")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/artwork-baked\">\n";
    for (const QString& file : written)
        qrc += "    <file>" + file.toUtf8() + "</file>\n";
    qrc += "  </qresource>\n</RCC>\n";
    return list.write(qrc) == qrc.size() ? 0 : 1;
}
