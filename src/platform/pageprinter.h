#pragma once

#include "platform/seam.h"

#include <QImage>
#include <functional>

class QObject;

// Prints one picture as one page on the system's default printer.
namespace PagePrinter {

enum class Result {
    Printed, // the page went to the printer
    NoPrinter, // no default printer is set up
    Failed, // the printer could not be opened, refused the job or reported an error, or did
            // not answer in time
};

// Scales the picture to fit the page's printable area, keeping its
// proportions, and centres it there. Landscape when the picture is wider
// than high. The printing system is asked off the interface thread, one page
// at a time, so that a print server that never answers cannot hold the
// program up; `done` runs on the interface thread, unless `context` has gone
// by then, with the outcome: Failed when the page has not been taken within
// the time limit. The page is made a PDF document in memory and handed to the
// printing system as one job, so a queue that refuses it is reported as
// Failed and no copy of the page is ever written to disk, even when the
// printing system never takes it. A handler a test puts in place calls
// `done` itself.
extern Seam<void(const QImage& page, QObject* context, std::function<void(Result)> done)> print;

// How long a page may take to reach the printing system.
inline constexpr int TimeLimitMs = 30000;
// The time limit a print waits for: TimeLimitMs, unless a test waits less.
extern Seam<int()> timeLimitMs;

} // namespace PagePrinter
