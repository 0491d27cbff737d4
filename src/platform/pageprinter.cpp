#include "pageprinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
PagePrinter::Handler g_handler;

PagePrinter::Result printOnDefaultPrinter(const QImage& page)
{
    using PagePrinter::Result;

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Result::NoPrinter;

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Dalvent's Ruvud Zelvo Generator"));
    printer.setCopyCount(1);
    // A queue that tells nothing of its colours defaults to grey.
    printer.setColorMode(QPrinter::Color);
    printer.setPageOrientation(
        page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter painter;
    if (!painter.begin(&printer))
        return Result::Failed;
    // Without full-page mode the painter's origin is the printable area's corner.
    const QRect printable = painter.viewport();
    QSize size = page.size();
    size.scale(printable.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(printable.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    if (!painter.end())
        return Result::Failed;
    return printer.printerState() == QPrinter::Error ? Result::Failed : Result::Printed;
}
} // namespace

namespace PagePrinter {

Result print(const QImage& page)
{
    if (g_handler)
        return g_handler(page);
    return printOnDefaultPrinter(page);
}

void setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

} // namespace PagePrinter
