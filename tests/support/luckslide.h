#pragma once

#include <QLabel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include "luck/frmZelvo.h"
#include "support/findchild.h"

// The heights of the luck-text window as a desktop shows it, in pixels.
struct LuckSlide {
    int collapsed = 0;
    int expanded = 0;
    // Where the explanation frame starts: a collapsed client area ends above it.
    int frameTop = 0;
    // Every height a step of the slide can reach.
    QList<int> steps;
};

// Slides the explanation of the open luck-text window open and shut `rounds`
// times with the mouse, as a user does, and names what went wrong: a slide
// that did not stop, a height other than the designed one once it stopped, a
// collapsed window that shows the explanation, a height on the way that no
// whole number of steps makes. `height` reads the height the desktop shows,
// every `sampleMs` milliseconds; `clientHeight` the height of the client area.
inline QStringList slideLuckText(frmZelvo& window, const LuckSlide& design, int rounds,
    int sampleMs, const std::function<int()>& height, const std::function<int()>& clientHeight)
{
    constexpr int Wait = 10000;
    QStringList problems;
    auto* timer = namedChild<QTimer>(window, QStringLiteral("Timer1"));
    auto* label = namedChild<QLabel>(window, QStringLiteral("lblinstruct"));
    QSet<int> heights;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] { heights.insert(height()); });
    sampler.start(sampleMs);
    for (int round = 1; round <= rounds; ++round) {
        const bool opening = round % 2 == 1;
        QTest::mouseClick(label, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !timer->isActive(); }, Wait)) {
            problems << QStringLiteral("round %1: the slide did not stop").arg(round);
            break;
        }
        const int want = opening ? design.expanded : design.collapsed;
        // The desktop may still be applying the last step (or, on Wayland,
        // mapping the window anew where it ran past the screen).
        // Read once, so that the check and its message see the same height:
        // one read later the window may be gone for a moment, mapped anew.
        int stopped = 0;
        (void)QTest::qWaitFor([&] { return (stopped = height()) == want; }, Wait);
        if (stopped != want)
            problems << QStringLiteral("round %1: %2 px high, designed %3 px")
                            .arg(round)
                            .arg(stopped)
                            .arg(want);
        if (!opening && clientHeight() > design.frameTop)
            problems << QStringLiteral("round %1: collapsed client area %2 px high shows the "
                                       "explanation frame (it starts at %3 px)")
                            .arg(round)
                            .arg(clientHeight())
                            .arg(design.frameTop);
    }
    sampler.stop();
    for (int h : heights) {
        if (!design.steps.contains(h))
            problems << QStringLiteral("%1 px high is no whole number of steps").arg(h);
    }
    return problems;
}
