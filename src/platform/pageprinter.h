#pragma once

#include <QImage>
#include <functional>

// Prints one picture as one page on the system's default printer.
namespace PagePrinter {

enum class Result {
    Printed, // the page went to the printer
    NoPrinter, // no default printer is set up
    Failed, // the printer could not be opened or reported an error
};

// Scales the picture to fit the page's printable area, keeping its
// proportions, and centres it there. Landscape when the picture is wider
// than high.
Result print(const QImage& page);

// Test seam: while a handler is set, it takes the page in place of the printer.
using Handler = std::function<Result(const QImage&)>;
void setHandler(Handler handler);

} // namespace PagePrinter
