#include <QTest>
#include <QWidget>

#include "platform/outerheighttracker.h"
#include "platform/twips.h"
#include "support/testmain.h"

namespace {

// A plain top-level window of 300 by 300 pixels, tracked.
struct TrackedWindow {
    TrackedWindow() { widget.resize(300, 300); }
    QWidget widget;
    OuterHeightTracker* tracker = new OuterHeightTracker(&widget);
};

} // namespace

// The outer height of a window reads back as the twips it was given while the
// window has the pixels they make; a height on its way through the window
// manager counts as given; one the window got from elsewhere is measured.
class TestOuterHeightTracker : public QObject
{
    Q_OBJECT

private slots:
    void heightsOnTheirWay();
    void readsBackTheTwipsGiven_data();
    void readsBackTheTwipsGiven();
};

void TestOuterHeightTracker::heightsOnTheirWay()
{
    TrackedWindow tracked;
    QWidget& window = tracked.widget;
    OuterHeightTracker* tracker = tracked.tracker;
    tracker->setOuterHeight(3540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tracker->setOuterHeight(4000);
    const int first = window.height();
    tracker->setOuterHeight(5000);
    const int second = window.height();
    QVERIFY(first != second);

    // A late window manager reports the first height after the second was
    // asked for: the second is still coming.
    window.setFixedHeight(first);
    QCOMPARE(tracker->outerHeight(), 5000);
    window.setFixedHeight(second);
    QCOMPARE(tracker->outerHeight(), 5000);

    // Then a size nobody asked for here: the window is measured again.
    window.setFixedHeight(first - 3);
    QCOMPARE(tracker->outerHeight(), Twips::fromPixels(Twips::toPixels(4000) - 3));
}

void TestOuterHeightTracker::readsBackTheTwipsGiven_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<bool>("shown");
    // 3540 and 7335 are no whole number of pixels at 96 dots per inch.
    QTest::newRow("hidden, collapsed") << 3540 << false;
    QTest::newRow("hidden, expanded") << 7335 << false;
    QTest::newRow("shown, collapsed") << 3540 << true;
    QTest::newRow("shown, one step") << 3640 << true;
}

void TestOuterHeightTracker::readsBackTheTwipsGiven()
{
    QFETCH(int, twips);
    QFETCH(bool, shown);
    TrackedWindow tracked;
    QWidget& window = tracked.widget;
    OuterHeightTracker* tracker = tracked.tracker;
    tracker->setOuterHeight(twips);
    if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QCOMPARE(tracker->outerHeight(), twips);

    // Given another height by someone else, the window is measured.
    window.setFixedHeight(window.height() + 7);
    QCOMPARE(tracker->outerHeight(), Twips::fromPixels(Twips::toPixels(twips) + 7));
}

RUVUD_TEST_MAIN(TestOuterHeightTracker)
#include "tst_outerheighttracker.moc"
