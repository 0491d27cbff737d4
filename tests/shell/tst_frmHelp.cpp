/*
 * Chooses Help in the main window's menu and checks the window that appears: its look against a
 * table of expected controls, that there is one such window at a time, and that closing it
 * destroys it. Each test function gets a main window of its own from `init`, reaches the help
 * window through `chooseHelp`, and leaves both to `cleanup`. Differences in the look are collected
 * in one list that fails the test once at the end, so a single run can name several of them.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QAction>
#include <QTest>

#include "app/startup.h"
#include "shell/frmHelp.h"
#include "platform/buildsettings.h"
#include "platform/twips.h"
#include "shell/frmmain.h"
#include "support/designtable.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/testmain.h"

class TestFrmHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void helpTwiceGivesOneWindow();
    void closingDestroysIt();

private:
    frmHelp* chooseHelp();

    // Parent of the help window as well, so the plain pointers `chooseHelp` returns are good only
    // while this window lives.
    std::unique_ptr<frmmain> m_main;
};

void TestFrmHelp::init()
{
    m_main = makeShownMainWindow(QPoint(100, 80));
    QVERIFY(m_main);
}

void TestFrmHelp::cleanup()
{
    m_main.reset(); // takes an open help window with it
    // A help window still current after its main window is gone would be carried over into the
    // next test function.
    QCOMPARE(frmHelp::current(), nullptr);
}

// Looks the window up right after the trigger, without waiting, so the action has to have made it
// by the time `trigger` returns. It may not be exposed yet; callers that need its geometry or
// state wait for that themselves.
frmHelp* TestFrmHelp::chooseHelp()
{
    namedChild<QAction>(*m_main, QStringLiteral("mnuAboutHelp"))->trigger();
    return namedChild<frmHelp>(*m_main, QStringLiteral("frmHelp"));
}

namespace {

// Whether the whole caption of a label of this design shows at `points`.
bool fits(const Design::Control& row, qreal points)
{
    // A scratch label without a parent, never shown. Word wrap has to be on for the width to have
    // a say in the height, and the font has to be set before the height is asked for.
    QLabel label(Design::shownByLabel(row.caption));
    label.setWordWrap(true);
    QFont font(Design::expectedFace(row.face));
    font.setPointSizeF(points);
    font.setBold(row.bold);
    label.setFont(font);
    return label.heightForWidth(Twips::toPixels(row.width)) <= Twips::toPixels(row.height);
}

} // namespace

void TestFrmHelp::looksAsDesigned()
{
    // Ten labels from top to bottom, each at Left 480, in MS Sans Serif 12.
    const auto label = [](const char* name, int top, int width, int height, const QString& caption,
                           bool bold = false) {
        // Designated initialisers have to stand in the order the members are declared; members
        // left out, such as `face`, keep their defaults.
        return Design::Control { .name = name,
            .left = 480,
            .top = top,
            .width = width,
            .height = height,
            .caption = caption,
            .points = 12,
            .bold = bold,
            .wraps = true };
    };
    // Positions and sizes are in twips and are not derived from one another. Boxes may overlap:
    // Label1 ends at 360 + 1335 = 1695, below the top of Label2 at 1200, so a label's height is no
    // measure of where the next one starts.
    const QList<Design::Control> design = {
        label("Label1", 360, 10935, 1335,
            "Welcome to the Dalvents Ruvud Zelvo Generator. This program will not only generate "
            "lottery numbers at random, it will use past statistics of lottery results, and of "
            "course Zelvo."),
        label("Label2", 1200, 10935, 2295,
            "What is Zelvo you ask? Our world is composed of numbers. We do not understand "
            "probability, and chance fully yet but we are getting closer daily. However a link "
            "lurks between words, people, objects and the generation of numbers. In a recent "
            "case in the USA a citizen used the Bible to generate lotto numbers which "
            "surprisingly won him $30 MILLION. This program offers a unique feature which allows "
            "you to add text of names, numbers, words, etc... and this programt will use the "
            "text to specially generate your lotto numbers. So go through the bible and find "
            "words, add your kids names, and birthdays, add anything you think will give you "
            "good luck and it just might improve your odds of winning."),
        label("Label3", 3600, 4815, 375, "This program includes the following features:"),
        label("Label4", 4200, 4815, 375, "-- Zelvo Generator (Explained above)"),
        label("Label5", 4680, 11055, 735,
            "-- If no Zelvo is added, program automatically generates numbers using old lotto "
            "results and makes an educated guess rather than purley random."),
        label("Label6", 5400, 10935, 1335,
            "-- Internet Link: Check the results on-line, check if your numbers have ever won on "
            "a lottery system, get your zodiac numbers (numbers special to your zodiac sign eg: "
            "cancer, leo, scorpio, etc...) for any lottery system, perform an advanced analysis "
            "on past lottery results (eg: most frequent number, pattern etc...),  the Canadian "
            "Lottery Information link contains special information about all lottery systems "
            "in Canada."),
        label("Label7", 6840, 3615, 375, "What to expect in version 2.0", true),
        label("Label8", 7320, 6735, 375,
            "-- Generate lottery numbers to any custom lottery you want."),
        label("Label9", 7680, 7575, 375,
            "-- Save/Open a detailed record of your lottery numbers and the results."),
        label("Label10", 8040, 11175, 375,
            "-- Please send your comments, questions, ideas, concerns to:   "
                + BuildSettings::contactEmail()),
    };

    frmHelp* help = chooseHelp();
    // The centre and the frame are compared further down, and a window's frame is not settled
    // until the window system has shown it.
    QVERIFY(QTest::qWaitForWindowExposed(help));

    Design::Mismatches out;
    const QString w = QStringLiteral("frmHelp");
    Design::checkWindow(out, w, help, QStringLiteral("Help"), 11910, 8625);
    const Qt::WindowFlags flags = help->windowFlags();
    out.check(w, "a window of its own", true, help->isWindow());
    out.check(w, "minimize button", true, flags.testFlag(Qt::WindowMinimizeButtonHint));
    out.check(w, "close box", true, flags.testFlag(Qt::WindowCloseButtonHint));
    out.check(w, "maximize button", false, flags.testFlag(Qt::WindowMaximizeButtonHint));
    out.check(w, "icon", true, !help->windowIcon().isNull());
    out.check(w, "owned by the main window", true, help->parentWidget() == m_main.get());
    out.check(w, "centre", m_main->frameGeometry().center(), help->frameGeometry().center());
    out.check(w, "modal", false, help->isModal());
    // Only text: no button, no scroll bar, no other control.
    out.check(w, "buttons", 0, int(help->findChildren<QAbstractButton*>().size()));
    out.check(w, "scroll bars", 0, int(help->findChildren<QScrollBar*>().size()));
    // `findChildren` goes through all levels, so a count equal to the number of rows leaves no
    // room for a frame, container or viewport beside the labels.
    out.check(w, "controls", int(design.size()), int(help->findChildren<QWidget*>().size()));
    // Where the look-alike face is wider than the designed one and would cut
    // a label's text off at 12 points, the label may use the largest size,
    // in steps of a quarter point, at which all of it shows.
    QList<Design::Control> shown = design;
    for (Design::Control& row : shown) {
        auto* text = namedChild<QLabel>(*help, row.name);
        const qreal points = text->font().pointSizeF();
        // Say 12 points do not fit and the window uses 11.5: the row takes 11.5 if that fits and
        // 11.75 does not. Had 11.75 fitted too, the row would stay at 12 and the font would be
        // reported as different, so a label can't be made smaller than it needs to be.
        if (!fits(row, row.points) && points < row.points && fits(row, points)
            && !fits(row, points + 0.25))
            row.points = points;
        // Measured on the real label in its real size, so cut-off text is reported even where the
        // font size was accepted.
        out.check(row.name, "all its text shows", true,
            text->heightForWidth(text->width()) <= text->height());
    }
    // Has to follow the loop, which may have lowered the expected point sizes in `shown`; `design`
    // keeps the 12 points.
    Design::checkControls(*help, shown, out);
    QVERIFY2(out.isEmpty(), out.report().constData());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestFrmHelp::helpTwiceGivesOneWindow()
{
    frmHelp* first = chooseHelp();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->move(first->pos() + QPoint(30, 20)); // the user moved it
    // Minimized as well, so that choosing Help again has something to undo: the same window must
    // come back up, not a second one beside it.
    first->setWindowState(Qt::WindowMinimized);

    frmHelp* second = chooseHelp();
    QCOMPARE(second, first);
    QCOMPARE(m_main->findChildren<frmHelp*>().size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(!second->isMinimized());
    QCOMPARE(frmHelp::current(), first);
}

void TestFrmHelp::closingDestroysIt()
{
    // A `QPointer` turns null when its object is destroyed, which a plain pointer could not tell.
    // The wait after `close` lets the event loop run, as the deletion may be deferred.
    QPointer<frmHelp> first = chooseHelp();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // Marks this window, so that an old one merely shown again would be told from a new one by its
    // first label.
    namedChild<QLabel>(*first, QStringLiteral("Label1"))->setText(QStringLiteral("changed"));
    QVERIFY(first->close());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(frmHelp::current(), nullptr);

    frmHelp* second = chooseHelp();
    QVERIFY(second->isVisible());
    QVERIFY(namedChild<QLabel>(*second, QStringLiteral("Label1"))->text().startsWith("Welcome"));
    QCOMPARE(m_main->findChildren<frmHelp*>().size(), 1);
}

RUVUD_TEST_MAIN(TestFrmHelp)
#include "tst_frmHelp.moc"
