// The luck-text window on screens too small for its design (each run names
// its screen and scale): the slide keeps its whole steps but stops at the
// tallest one the screen has room for, the window stays inside the screen as
// it grows, and a client area that cannot show everything scrolls to every
// control, and to the explanation only while it is open.
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "luck/frmZelvo.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "support/testmain.h"
#include "zelvodriver.h"

using namespace ZelvoDriver;

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Whether the window's client area shows `control` whole, or can be scrolled
// to show it.
bool reachable(frmZelvo& window, const QWidget* control)
{
    const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
    auto* scroller = window.findChild<QScrollArea*>();
    if (scroller == nullptr)
        return window.rect().contains(at);
    const QWidget* page = scroller->widget();
    // The place on the page does not depend on how far it is scrolled, so a control counts as
    // reachable when the page holds it whole: on a page 300 pixels tall, one 40 tall at 280 would
    // end at 320 and is out of reach.
    return page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size()));
}

} // namespace

class TestZelvoScreens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slideStopsAtTheTallestStepTheScreenHolds();
    void clientAreaReachesTheControlsAndTheOpenExplanation();
    void tabScrollsTheFocusIntoView();
};

void TestZelvoScreens::init()
{
    frmZelvo::destroyInstance();
    Ruvud::gZelvoAdded = false;
    qInfo("screen %dx%d available", available().width(), available().height());
}

void TestZelvoScreens::cleanup()
{
    frmZelvo::destroyInstance();
}

void TestZelvoScreens::slideStopsAtTheTallestStepTheScreenHolds()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        // Heights of the window are in twips and the screen is in pixels, so the room is converted
        // before the two are compared.
        const int room = Twips::fromPixels(available().height());
        // Problems are gathered in a list because a QVERIFY in the timer's slot would leave only
        // the slot and let the test run on.
        QStringList problems;
        QList<int> heights;
        // The slot captures locals by reference and the window outlives this lambda; the
        // connection ends when this context object is destroyed, which happens before the lists
        // go.
        QObject context;
        connect(timer1(window), &QTimer::timeout, &context, [&] {
            heights << window.outerHeight();
            if (!available().contains(window.frameGeometry()))
                problems << QStringLiteral("at %1 twips the window is off the screen")
                                .arg(window.outerHeight());
        });
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);

        for (const bool opening : { true, false }) {
            heights.clear();
            clickInstruct(window);
            QTRY_VERIFY(!timer1(window)->isActive());
            const int end = window.outerHeight();
            if (opening) {
                QVERIFY2(end <= room, qPrintable(QString::number(end)));
                // The stop is right when one more step would not fit or the full height is
                // reached. With a step of 500, room for 4700 and a full height beyond that, an end
                // at 4500 passes since 5000 is too tall; an end at 4000 fails, as 4500 would fit.
                QVERIFY2(end + frmZelvo::HeightStep > room || end >= frmZelvo::ExpandedHeight,
                    qPrintable(QString::number(end)));
            } else {
                QCOMPARE(end, frmZelvo::CollapsedHeight);
            }
            for (int h : heights) {
                if ((h - frmZelvo::CollapsedHeight) % frmZelvo::HeightStep != 0)
                    problems << QStringLiteral("%1 twips is no whole number of steps").arg(h);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestZelvoScreens::clientAreaReachesTheControlsAndTheOpenExplanation()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        auto* frame = namedChild<QGroupBox>(window, QStringLiteral("Frame1"));
        // The closed state comes first: the slide run in the second pass leaves the explanation
        // open for the checks.
        for (const bool open : { false, true }) {
            if (open) {
                clickInstruct(window);
                QTRY_VERIFY(!timer1(window)->isActive());
            }
            QVERIFY(available().contains(window.frameGeometry()));
            for (const char* name : { "Text1", "CMDOK", "Command1", "lblinstruct" }) {
                const auto* control = namedChild<QWidget>(window, QString::fromLatin1(name));
                QVERIFY2(reachable(window, control), name);
            }
            // The frame must be out of reach while closed and within reach while open, so a scroll
            // range that always includes it fails the first pass.
            QCOMPARE(reachable(window, frame), open);
        }
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestZelvoScreens::tabScrollsTheFocusIntoView()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        auto* scroller = window.findChild<QScrollArea*>();
        auto* ok = namedChild<QPushButton>(window, QStringLiteral("CMDOK"));
        QTest::keyClick(text1(window), Qt::Key_Tab);
        QTRY_VERIFY(ok->hasFocus());
        // Unlike reachable(), this measures against the viewport, so the button must be in sight
        // at the current scroll position and not merely somewhere on the page.
        const QRect shown = scroller != nullptr ? scroller->viewport()->rect() : window.rect();
        const QWidget* in = scroller != nullptr ? scroller->viewport() : &window;
        QVERIFY(shown.contains(QRect(ok->mapTo(in, QPoint(0, 0)), ok->size())));
        closeWindow(window, CloseBy::Escape);
    }));
}

RUVUD_TEST_MAIN(TestZelvoScreens)
#include "tst_zelvoscreens.moc"
