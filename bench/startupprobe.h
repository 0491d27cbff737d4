#pragma once

// Shared by the child programs of bench_startup: reports the moment the first
// window is asked to show (its map request follows at once), then the first
// window on screen and the peak memory so far on standard output, and ends.
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWindow>

#include "monotonic.h"

#include <cstdio>
#include <unistd.h>

namespace StartupProbe {

// VmHWM of this process, in KiB.
inline long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Waits for the first exposed window of the application.
class FirstExpose : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_asked && qobject_cast<QWindow*>(watched)) {
            // The window's native window exists and its map request is
            // written next: what comes after is the window system's time.
            m_asked = true;
            std::printf("asked %.3f\n", monotonicMs());
            std::fflush(stdout);
        }
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                std::printf("shown %ld\n", peakKiB());
                std::fflush(stdout);
                ::_exit(0);
            }
        }
        return false;
    }

private:
    bool m_asked = false;
};

} // namespace StartupProbe
