// bakeartwork OUTDIR SVGDIR NAME:WxH...
//
// Draws each picture SVGDIR/NAME at W by H device pixels with the program's
// own drawing code and writes OUTDIR/NAME@WxH.rgba: its premultiplied RGBA
// bytes, row after row. The build compiles these into the program, so that
// the pictures shown at start are copied rather than drawn.
#include "shell/artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bakeartwork OUTDIR SVGDIR NAME:WxH...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir sources(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    static const QRegularExpression form(QStringLiteral("^(.+):([0-9]+)x([0-9]+)$"));
    for (int i = 3; i < argc; ++i) {
        const QRegularExpressionMatch match = form.match(QString::fromLocal8Bit(argv[i]));
        if (!match.hasMatch()) {
            std::fprintf(stderr, "bakeartwork: not NAME:WxH: %s\n", argv[i]);
            return 2;
        }
        const QString name = match.captured(1);
        const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
        if (!QFile::exists(sources.filePath(name))) {
            std::fprintf(stderr, "bakeartwork: no picture %s\n", qPrintable(name));
            return 1;
        }
        const QImage image = Artwork::draw(sources.filePath(name), size)
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QFile file(out.filePath(Artwork::bakedFileName(name, size)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
            if (file.write(row, qint64(image.width()) * 4) != qint64(image.width()) * 4)
                return 1;
        }
    }
    return 0;
}
