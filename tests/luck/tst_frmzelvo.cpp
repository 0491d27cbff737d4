/*
 * Drives the frmZelvo window through its real widgets and checks its design, its text, its sliding
 * panel and its life from creation to deletion. The tests share one window instance and the flag
 * Ruvud::gZelvoAdded, so init and cleanup put both back around each run. Most tests hand
 * openAndDrive a callback that works on the shown window and closes it; what the close left behind
 * is checked afterwards. Slides are followed tick by tick through the window's own timer, with
 * heights in twips at 15 to the pixel.
 */
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "luck/frmZelvo.h"
#include "platform/windowowner.h"
#include "luck/luckcommands.h"
#include "shell/frmmain.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "support/designtable.h"
#include "support/seams.h"
#include "zelvodriver.h"
#include "support/testmain.h"

using namespace ZelvoDriver;

namespace {

// The outer heights the window takes, one per timer tick.
class HeightRecorder
{
public:
    // Slots run in the order they were connected, so this one reads the height after the window's
    // own handler has taken its step. The lists expected by the tests rely on that: the first
    // entry is one step away from the starting height.
    explicit HeightRecorder(frmZelvo& window)
    {
        QObject::connect(timer1(window), &QTimer::timeout, &m_context,
            [this, &window] { heights.append(window.outerHeight()); });
    }
    // Includes the tick that stops the timer, which repeats the height before it.
    QList<int> heights;

private:
    // Receiver of the connection, whose lambda holds `this`. Declared after heights and so
    // destroyed before it, it ends the connection before the list goes.
    QObject m_context;
};

// The outer heights of the one slide a click on the label starts: empty
// when the click started no slide or the slide did not end.
QList<int> slideHeights(frmZelvo& window)
{
    // Attached before the click, so that no tick can go by unrecorded.
    HeightRecorder recorder(window);
    clickInstruct(window);
    // qWaitFor gives up after its default of five seconds. The empty list returned then matches no
    // expected slide, so the caller's comparison fails.
    if (!timer1(window)->isActive()
        || !QTest::qWaitFor([&] { return !timer1(window)->isActive(); }))
        return {};
    return recorder.heights;
}

// A document counts one closing paragraph separator beyond its text: "LUCKY" has a character count
// of 6 and is wholly selected from 0 to 5. An empty text also passes, so callers need a text they
// know is not empty.
bool selectsAll(QPlainTextEdit* edit)
{
    const QTextCursor cursor = edit->textCursor();
    return cursor.selectionStart() == 0
        && cursor.selectionEnd() == edit->document()->characterCount() - 1;
}

// One row of the window's design, as drawn in the window designer: lengths in
// twips from the top-left corner of the container.
enum class Colour { ButtonFace, ButtonText, Window, WindowText };
// FixedSingle is found on windows alone, None on labels and text edits alone; a widget of another
// kind is NotApplicable. borderOf makes this choice from the live widget.
enum class Border { NotApplicable, None, Single, FixedSingle };

// The rows are filled by position, so moving or inserting a field here means changing each row of
// designOfTheWindow_data with it.
struct DesignRow {
    const char* name;
    const char* container; // nullptr for the window itself
    // The -1 in the window's left and top is a filler that is not compared.
    int left, top, width, height; // the window: no left and top (platform default), client size
    QString caption;
    const char* face;
    double points;
    bool bold, italic;
    QString tooltip;
    Colour back, fore;
    Border border;
    // Compared when the widget is a QLabel; in the other rows the value has no effect.
    bool wraps; // labels only
    bool visibleAtStart;
    // Matches QList::indexOf, which also returns -1 for a widget that is not among the tab stops.
    int tabIndex; // -1: no tab stop
};

// Window and WindowText stand for the colours of a text field, so they map to Base and Text and
// not to the Qt roles that carry the same names.
QColor systemColour(Colour colour)
{
    switch (colour) {
    case Colour::ButtonFace:
        return QApplication::palette().color(QPalette::Button);
    case Colour::ButtonText:
        return QApplication::palette().color(QPalette::ButtonText);
    case Colour::Window:
        return QApplication::palette().color(QPalette::Base);
    case Colour::WindowText:
        return QApplication::palette().color(QPalette::Text);
    }
    // Reached only by a value outside the enumeration. With no default label in the switch, a
    // compiler can warn when a new Colour is left out.
    return {};
}

// Borders are compared by these names, so that a mismatch is reported in words and not as
// enumerator numbers.
const char* borderName(Border border)
{
    switch (border) {
    case Border::NotApplicable:
        return "n/a";
    case Border::None:
        return "none";
    case Border::Single:
        return "single";
    case Border::FixedSingle:
        return "fixed single";
    }
    return "?";
}

// Reads the border back from the widget's state. Windows are told by their size limits and
// title-bar flags, labels and text edits by their frame shape.
Border borderOf(const QWidget* widget)
{
    if (widget->isWindow()) {
        const Qt::WindowFlags flags = widget->windowFlags();
        // Equal minimum and maximum sizes leave the user no edge to drag.
        const bool fixed = widget->minimumSize() == widget->maximumSize();
        // A title and a close button, with neither a minimize nor a maximize button. A window that
        // misses any of this is reported as Single and so differs from the design.
        const bool buttons
            = !(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint))
            && (flags & Qt::WindowCloseButtonHint) && (flags & Qt::WindowTitleHint);
        return fixed && buttons ? Border::FixedSingle : Border::Single;
    }
    // Both classes derive from QFrame, which makes the static_cast below valid. QGroupBox does
    // not, so Frame1 falls through to NotApplicable as its design row expects.
    if (qobject_cast<const QLabel*>(widget) != nullptr
        || qobject_cast<const QPlainTextEdit*>(widget) != nullptr) {
        return static_cast<const QFrame*>(widget)->frameShape() == QFrame::NoFrame ? Border::None
                                                                                   : Border::Single;
    }
    return Border::NotApplicable;
}

} // namespace

// The macro has to stand at global scope, and before addColumn and QFETCH use these types as
// column types.
Q_DECLARE_METATYPE(ZelvoDriver::CloseBy)
Q_DECLARE_METATYPE(DesignRow)

class TestFrmZelvo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void designOfTheWindow_data();
    void designOfTheWindow();

    void flagFollowsTextOnClose_data();
    void flagFollowsTextOnClose();
    void removingTheTextClearsTheFlag();
    void reopeningKeepsTextSelectedAndCollapsed();
    void selectionOfTheFirst65000Characters_data();
    void selectionOfTheFirst65000Characters();
    void largeAndUnusualTextSurvives();
    void tensOfMegabytesPastedAtOnce();
    void wrapsAnywhereOnlyWhileALongRunRemains_data();
    void wrapsAnywhereOnlyWhileALongRunRemains();

    void panelSlidesOpenAndShut();
    void clickOnTheLabelLeavesTheFocusInTheText();
    void clickWhileMovingReverses();
    void stepsStartFromTheHeightReadBack();
    void closedWhileOpenReopensCollapsedTurnedOpen();
    void controlsFitTheCollapsedAndExpandedHeights();

    void sampleWordsText();
    void closingItsOwnBoxIsNoNewShowing();

    void attachingConnectsOnlyTheZelvoControls();
    void windowIsDeletedWhenItsOwnerGoes();

private:
    // While it exists, message boxes are recorded and not shown. A test that needs a real box
    // drops it, as closingItsOwnBoxIsNoNewShowing does.
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// Qt Test calls this before each data row too, so two rows of one test never share a window or a
// flag.
void TestFrmZelvo::init()
{
    // Each test starts as the program does: no window yet, no text.
    frmZelvo::destroyInstance();
    Ruvud::gZelvoAdded = false;
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestFrmZelvo::cleanup()
{
    // Does nothing when the test has already dropped the recorder itself.
    m_boxes.reset();
    frmZelvo::destroyInstance();
}

void TestFrmZelvo::designOfTheWindow_data()
{
    QTest::addColumn<DesignRow>("design");

    // Captions are compared character for character, including the blanks that join these pieces,
    // so a change to the window's wording needs the same change here.
    const QString label1 = QStringLiteral(
        "Our world is composed of numbers. We do not understand probability, and chance fully yet "
        "but we are getting closer daily. However a link lurks between words, people, objects and "
        "the generation of numbers. In a recent case in the USA a citizen used the Bible to "
        "generate lotto numbers which surprisingly won him $30 MILLION. This program offers a "
        "unique feature which allows you to add text of names, numbers, words, etc... and this "
        "programt will use the text to specially generate your lotto numbers. So go through the "
        "bible and find words, add your kids names, and birthdays, add anything you think will "
        "give you good luck and it just might improve your odds of winning.");
    const QString label2 = QStringLiteral(
        "Once you add the text in the box below click ok to return to the program. You can "
        "add/remove anything you wish from the box. If no zelvo is added the program uses a unique "
        "algorithm scheme to generate your lotto numbers. Good Luck, and may the force be with "
        "you.");
    const char* sans = "MS Sans Serif";
    using C = Colour;
    using B = Border;
    // Positions count from the container: Label2 lies 2280 twips down inside Frame1, which itself
    // lies 3360 down in the window.
    const DesignRow rows[] = {
        { "frmZelvo", nullptr, -1, -1, 9240, 6960, QStringLiteral("Add/Remove Zelvo"), sans, 8.25,
            false, false, {}, C::ButtonFace, C::ButtonText, B::FixedSingle, false, false, -1 },
        { "Text1", "frmZelvo", 240, 1080, 7335, 1815, {}, sans, 8.25, false, false, {}, C::Window,
            C::WindowText, B::Single, false, true, 0 },
        { "CMDOK", "frmZelvo", 7800, 2400, 975, 495, QStringLiteral("&OK"), sans, 12, true, false,
            {}, C::ButtonFace, C::ButtonText, B::NotApplicable, false, true, 1 },
        { "Command1", "frmZelvo", 7680, 1320, 1335, 735, QStringLiteral("Show me sample words!"),
            sans, 8.25, false, false, {}, C::ButtonFace, C::ButtonText, B::NotApplicable, false,
            true, 2 },
        { "lblinstruct", "frmZelvo", 1800, 360, 5160, 300,
            QStringLiteral("Click Here To Learn More About Zelvo . . ."), sans, 12, true, false, {},
            C::ButtonFace, C::ButtonText, B::None, false, true, 3 },
        { "Frame1", "frmZelvo", 240, 3360, 8775, 3375, {}, sans, 8.25, false, false, {},
            C::ButtonFace, C::ButtonText, B::NotApplicable, false, true, -1 },
        { "Label2", "Frame1", 240, 2280, 8415, 975, label2, sans, 9.75, false, false, {},
            C::ButtonFace, C::ButtonText, B::None, true, true, -1 },
        { "Label1", "Frame1", 240, 240, 8295, 1935, label1, sans, 9.75, false, false, {},
            C::ButtonFace, C::ButtonText, B::None, true, true, -1 },
    };
    for (const DesignRow& row : rows)
        QTest::newRow(row.name) << row;
}

// The window as it is built, before its first showing, read against the
// design: every difference is named with the control, the property, the
// designed and the actual value.
void TestFrmZelvo::designOfTheWindow()
{
    QFETCH(DesignRow, design);

    frmZelvo& window = frmZelvo::instance();
    // The window's own row is picked out first, because a search among the window's children
    // cannot find the window.
    QWidget* widget = QLatin1String(design.name) == QLatin1String("frmZelvo")
        ? &window
        : namedChild<QWidget>(window, QString::fromLatin1(design.name));

    // Collects the differences and lets the test run on, so that one failure reports all of them
    // for the control and not just the first.
    Design::Mismatches out;
    const QString n = QString::fromLatin1(design.name);

    if (design.container != nullptr) {
        const QWidget* parent = widget->parentWidget();
        out.check(n, "container", QString::fromLatin1(design.container),
            parent != nullptr ? parent->objectName() : QString());
        out.length(n, "Left", design.left, Twips::left(widget));
        out.length(n, "Top", design.top, Twips::top(widget));
    } else {
        // A window without an owner gets its own task-bar button.
        out.check(n, "task-bar button", true,
            widget->windowType() != Qt::Tool && widget->parentWidget() == nullptr);
        out.check(n, "icon", true, !widget->windowIcon().isNull());
    }
    out.length(n, "Width", design.width, Twips::width(widget));
    out.length(n, "Height", design.height, Twips::height(widget));
    // A widget with no caption at all gets a text of its own, so that it cannot pass for one with
    // an empty caption.
    out.check(n, "caption", design.caption,
        Design::captionOf(widget).value_or(QStringLiteral("(no caption)")));
    Design::checkFont(out, n, widget, Design::expectedFace(QString::fromLatin1(design.face)),
        design.points, design.bold, design.italic);
    out.check(n, "tooltip", design.tooltip, widget->toolTip());

    // A text edit paints its background on its viewport, which has its own colour roles. Asking
    // the edit itself would give the colour of the surrounding frame widget.
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(widget);
    const QWidget* painted = scrollArea != nullptr ? scrollArea->viewport() : widget;
    out.check(n, "background colour", systemColour(design.back),
        painted->palette().color(painted->backgroundRole()));
    out.check(n, "text colour", systemColour(design.fore),
        painted->palette().color(painted->foregroundRole()));
    out.check(n, "border", QString::fromLatin1(borderName(design.border)),
        QString::fromLatin1(borderName(borderOf(widget))));
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        out.check(n, "word wrap", design.wraps, label->wordWrap());
    // The window has not been shown, so isVisible would be false for every child. isVisibleTo
    // tells whether the child would appear once the window does.
    out.check(n, "visible at start", design.visibleAtStart,
        widget->isWindow() ? widget->isVisible() : widget->isVisibleTo(&window));
    out.check(n, "tab order", design.tabIndex,
        static_cast<int>(Design::tabStops(&window).indexOf(widget)));

    QVERIFY2(out.isEmpty(), out.report().constData());
}

void TestFrmZelvo::flagFollowsTextOnClose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<CloseBy>("closeBy");
    QTest::addColumn<bool>("flag");

    // Three ways to close and four texts make twelve rows. Just the empty text expects false:
    // blanks and line breaks count as text like any other character and are not trimmed away.
    for (const auto& [how, name] :
        { std::pair { CloseBy::Ok, "OK" }, std::pair { CloseBy::CloseBox, "close box" },
            std::pair { CloseBy::Escape, "Escape" } }) {
        QTest::addRow("empty, %s", name) << QString() << how << false;
        QTest::addRow("one character, %s", name) << QStringLiteral("7") << how << true;
        QTest::addRow("spaces only, %s", name) << QStringLiteral("   ") << how << true;
        QTest::addRow("line breaks only, %s", name) << QStringLiteral("\n\n") << how << true;
    }
}

void TestFrmZelvo::flagFollowsTextOnClose()
{
    QFETCH(QString, typed);
    QFETCH(CloseBy, closeBy);
    QFETCH(bool, flag);

    // Starts at the opposite of the expected value, so a close that leaves the flag alone fails
    // the row whichever way it should go.
    Ruvud::gZelvoAdded = !flag;
    // Copied out while the window is open. Comparing it with `typed` shows that the keys arrived,
    // so a wrong flag cannot be blamed on missing input.
    QString text;
    QVERIFY(openAndDrive([&](frmZelvo& window) {
        type(text1(window), typed);
        text = text1(window)->toPlainText();
        closeWindow(window, closeBy);
    }));
    QCOMPARE(text, typed);
    QCOMPARE(Ruvud::gZelvoAdded, flag);
    QVERIFY(frmZelvo::existing() != nullptr); // hidden, not destroyed
}

void TestFrmZelvo::removingTheTextClearsTheFlag()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        QTest::keyClicks(text1(window), QStringLiteral("CLOVER"));
        closeWindow(window, CloseBy::Ok);
    }));
    QCOMPARE(Ruvud::gZelvoAdded, true);

    // The text comes back selected, so one Delete removes it all.
    QVERIFY(openAndDrive([](frmZelvo& window) {
        QTest::keyClick(text1(window), Qt::Key_Delete);
        // Checked apart from the flag, to tell a text that came back unselected from a close that
        // did not clear the flag.
        QVERIFY(text1(window)->toPlainText().isEmpty());
        closeWindow(window, CloseBy::CloseBox);
    }));
    QCOMPARE(Ruvud::gZelvoAdded, false);
}

void TestFrmZelvo::reopeningKeepsTextSelectedAndCollapsed()
{
    const QString typed = QStringLiteral("Anna 12 May\nTORAH LOVE");
    QVERIFY(openAndDrive([&](frmZelvo& window) {
        type(text1(window), typed);
        text1(window)->moveCursor(QTextCursor::Start); // no selection left behind
        // Any height other than the collapsed one will do; it proves that the reopening sets the
        // height back.
        window.setOuterHeight(5000);
        closeWindow(window, CloseBy::Ok);
    }));

    QVERIFY(openAndDrive([&](frmZelvo& window) {
        QCOMPARE(text1(window)->toPlainText(), typed);
        QVERIFY(selectsAll(text1(window)));
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);
        // Compares the real frame on the screen too, not just the height the window reports: 3540
        // twips are 236 pixels.
        QCOMPARE(Twips::fromPixels(window.frameGeometry().height()), frmZelvo::CollapsedHeight);
        closeWindow(window, CloseBy::Ok);
    }));
    QCOMPARE(Ruvud::gZelvoAdded, true);
}

void TestFrmZelvo::selectionOfTheFirst65000Characters_data()
{
    QTest::addColumn<QString>("text");
    // Counted in UTF-16 units, as cursor positions are. The emoji takes two, at 64999 and 65000,
    // so a bound of 65000 would cut between them and the selection grows to 65001.
    QTest::addColumn<int>("selected");

    QTest::newRow("short") << QStringLiteral("LUCKY") << 5;
    QTest::newRow("exactly 65000") << QString(65000, u'a') << 65000;
    QTest::newRow("longer") << QString(70000, u'a') << 65000;
    // 100000 characters in all; each line break takes one position and counts toward the bound.
    QTest::newRow("lines") << QStringLiteral("line\n").repeated(20000) << 65000;
    // An emoji across the bound is selected whole, never split in half.
    QTest::newRow("emoji across the bound")
        << QString(64999, u'a') + QStringLiteral("\U0001F340") + QString(10, u'b') << 65001;
}

void TestFrmZelvo::selectionOfTheFirst65000Characters()
{
    QFETCH(QString, text);
    QFETCH(int, selected);

    frmZelvo& window = frmZelvo::instance();
    window.show();
    // Focus events reach a widget only in the active window, and the selection under test is made
    // when the focus comes in.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    text1(window)->setPlainText(text);
    // The focus has to leave the text first: setFocus on a widget that already has it sends no
    // focus event, and nothing would be selected.
    namedChild<QPushButton>(window, QStringLiteral("Command1"))->setFocus();
    text1(window)->setFocus(Qt::TabFocusReason);

    const QTextCursor cursor = text1(window)->textCursor();
    QCOMPARE(cursor.selectionStart(), 0);
    QCOMPARE(cursor.selectionEnd(), selected);
    // The bound limits the selection and must not shorten the text.
    QCOMPARE(text1(window)->toPlainText(), text);
}

void TestFrmZelvo::largeAndUnusualTextSurvives()
{
    // Several megabytes of what users paste: prose, blank and space-only
    // lines, other scripts, emoji, and one long run without a blank.
    QString pasted;
    const QStringList lines {
        QStringLiteral("Our family names: Anna, Boris, Chen, Dagny"),
        QStringLiteral("      "),
        QString(),
        QStringLiteral("Ελπίδα καλή τύχη — 幸运数字 — счастье — سعادة — שלום"),
        QStringLiteral("🍀🎲✨ 7 7 7 👨‍👩‍👧‍👦"),
        QStringLiteral("\t  \t"),
    };
    // Counts UTF-16 units, not bytes. The break added after each round keeps the last line of one
    // round apart from the first line of the next.
    while (pasted.size() < 3'000'000)
        pasted += lines.join(u'\n') + u'\n';
    pasted += QString(2'000'000, u'x'); // laid out at words, this alone would take minutes

    QElapsedTimer clock;
    clock.start();
    QVERIFY(pasteAndClose(pasted, CloseBy::Ok));
    QCOMPARE(Ruvud::gZelvoAdded, true);

    QVERIFY(openAndDrive([&](frmZelvo& window) {
        QCOMPARE(text1(window)->document()->characterCount() - 1, pasted.size());
        // A bare comparison, because QCOMPARE would format both texts of about five million
        // characters for its message.
        QVERIFY(text1(window)->toPlainText() == pasted);
        // The same rule as for the emoji row above, worked out from the text itself, since what
        // falls on the bound depends on how the repeated lines add up.
        const int selected = pasted.at(64999).isHighSurrogate() ? 65001 : 65000;
        QCOMPARE(text1(window)->textCursor().selectionStart(), 0);
        QCOMPARE(text1(window)->textCursor().selectionEnd(), selected);
        closeWindow(window, CloseBy::CloseBox);
    }));
    QCOMPARE(Ruvud::gZelvoAdded, true);
    // The clock has run since before the paste, so the limit covers pasting, closing, reopening
    // and comparing together.
    QVERIFY2(clock.elapsed() < 60'000, "pasting and reopening a large text took over a minute");
}

// A whole book pasted at once: some tens of megabytes (twice that in memory).
// The window takes it whole and keeps it across a close and a reopening.
void TestFrmZelvo::tensOfMegabytesPastedAtOnce()
{
    const QString line = QStringLiteral("Chapter %1: the lucky numbers of the family, 7 and 49; "
                                        "Glück, удача, 幸运 🍀\n");
    QString pasted;
    // A little more than the loop needs, which stops less than one line past 20 million, so the
    // string is not moved while it grows.
    pasted.reserve(21'000'000);
    for (int i = 0; pasted.size() < 20'000'000; ++i)
        pasted += line.arg(i);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(pasteAndClose(pasted, CloseBy::Escape));
    QCOMPARE(Ruvud::gZelvoAdded, true);
    QVERIFY(openAndDrive([&](frmZelvo& window) {
        QVERIFY(text1(window)->toPlainText() == pasted);
        // Clearing the text before the close is what turns the flag back to false below.
        text1(window)->clear();
        closeWindow(window, CloseBy::Ok);
    }));
    QCOMPARE(Ruvud::gZelvoAdded, false);
    qInfo("20 million characters pasted, kept and cleared in %lld ms",
        static_cast<long long>(clock.elapsed()));
    QVERIFY2(clock.elapsed() < 120'000, "a paste of tens of megabytes took over two minutes");
}

void TestFrmZelvo::wrapsAnywhereOnlyWhileALongRunRemains_data()
{
    QTest::addColumn<QString>("text"); // after a paragraph of prose
    // Offset 0 is the line break that leads most of these texts, so the run of x starts at offset
    // 1.
    QTest::addColumn<int>("from"); // the edit, from the start of `text`
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("anywhere");

    const QString run(12000, u'x');
    // 12001 is the line break and the 12000 characters of the run.
    QTest::newRow("run deleted") << u'\n' + run << 0 << 12001 << QString() << false;
    // Deleting one run must not switch the mode back while another is left, so the decision has to
    // take in the rest of the document.
    QTest::newRow("run deleted, another stays")
        << u'\n' + run + u'\n' + run << 0 << 12001 << QString() << true;
    // Position 6000 lies behind the line break and 5999 characters, which leaves runs of 5999 and
    // 6001, both under 10000.
    QTest::newRow("run split by a blank")
        << u'\n' + run << 6000 << 0 << QStringLiteral(" ") << false;
    QTest::newRow("run split by a line break")
        << u'\n' + run << 6000 << 0 << QStringLiteral("\n") << false;
    // 12000 less 2001 leaves 9999, one short of the bound; the next row reaches 10000 exactly and
    // expects the other mode.
    QTest::newRow("run shortened to 9999") << u'\n' + run << 1 << 2001 << QString() << false;
    QTest::newRow("typed up to 10000")
        << u'\n' + QString(9999, u'x') << 10000 << 0 << QStringLiteral("x") << true;
    // The second line break stands at offset 6001, behind the first one and 6000 characters.
    // Removing it makes a run of 12000 out of two that were each short enough.
    QTest::newRow("two lines joined into one run")
        << u'\n' + QString(6000, u'x') + u'\n' + QString(6000, u'x') << 6001 << 1 << QString()
        << true;
    // The prose is 42 characters repeated 300 times, 12600 in all, so a long paragraph that has
    // blanks must not count as a long run.
    QTest::newRow("prose alone, edited") << QString() << 0 << 0 << QStringLiteral(" 7") << false;
}

// A run of 10000 characters without a blank cannot be laid out at words in
// reasonable time, so the box then wraps anywhere; once no such run is left,
// prose breaks at its blanks again.
void TestFrmZelvo::wrapsAnywhereOnlyWhileALongRunRemains()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, anywhere);

    frmZelvo& window = frmZelvo::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPlainTextEdit* edit = text1(window);
    const QString prose
        = QStringLiteral("lucky numbers 7 and 49 for Anna and Boris ").repeated(300);
    edit->insertPlainText(prose + text);

    QTextCursor cursor(edit->document());
    cursor.setPosition(prose.size() + from);
    // Selects the stretch to remove, and insertText replaces it in one edit. With `removed` at 0
    // it is a plain insertion, with an empty `inserted` a plain deletion.
    cursor.setPosition(prose.size() + from + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    // Read straight after the edit with no event loop in between, so the mode has to follow the
    // text within the edit itself.
    QCOMPARE(edit->wordWrapMode() == QTextOption::WrapAnywhere, anywhere);
    if (anywhere)
        return;

    // Every line of the prose ends at a blank: no word is broken.
    QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text edit lays out paragraphs as they come into view, so the first one is brought there
    // before its lines are counted.
    edit->moveCursor(QTextCursor::Start);
    const QTextBlock first = edit->document()->firstBlock();
    QTRY_VERIFY2(first.layout()->lineCount() > 1, "the prose was never laid out");
    const QString laidOut = first.text();
    // The last line is left out, as it ends with the paragraph and not at a break.
    for (int i = 0; i < first.layout()->lineCount() - 1; ++i) {
        const QTextLine line = first.layout()->lineAt(i);
        // First position behind the line. The blank at which a line breaks still belongs to that
        // line, so it is found at end - 1.
        const int end = line.textStart() + line.textLength();
        // On failure the message quotes up to eight characters on either side of the break;
        // std::max keeps the start from going below 0 on a very short line.
        QVERIFY2(laidOut.at(end - 1).isSpace(),
            qPrintable(QStringLiteral("line %1 breaks inside \"%2\"")
                           .arg(i)
                           .arg(laidOut.mid(std::max(0, end - 8), 16))));
    }
}

void TestFrmZelvo::clickOnTheLabelLeavesTheFocusInTheText()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        QVERIFY(text1(window)->hasFocus());
        clickInstruct(window);
        QVERIFY(timer1(window)->isActive());
        QVERIFY(text1(window)->hasFocus());
        // What the user types next goes into the text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("clover"));
        QCOMPARE(text1(window)->toPlainText(), QStringLiteral("clover"));
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::panelSlidesOpenAndShut()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);
        QVERIFY(!timer1(window)->isActive());

        QList<int> opening;
        // From the collapsed 3540, 38 steps of 100 reach 7340. The 39th tick moves nothing and
        // repeats that height.
        for (int step = 1; step <= 38; ++step)
            opening.append(frmZelvo::CollapsedHeight + step * frmZelvo::HeightStep);
        opening.append(7340); // the tick that finds the bound passed stops the timer
        QCOMPARE(slideHeights(window), opening);
        QCOMPARE(window.outerHeight(), 7340);

        const QList<int> shutting = slideHeights(window);
        // Again 38 steps, from 7240 down to 3540, and the tick that stops the timer.
        QCOMPARE(shutting.size(), 39);
        QCOMPARE(shutting.first(), 7240);
        QCOMPARE(shutting.last(), frmZelvo::CollapsedHeight);
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::clickWhileMovingReverses()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        HeightRecorder recorder(window);
        // Clicked again as soon as the window has grown past 5000 twips.
        QObject context;
        bool turned = false;
        // Connected after the recorder, so the height that sets off the turn is recorded before
        // the click. From 3540 the first height of at least 5000 is 5040, at the 15th tick.
        connect(timer1(window), &QTimer::timeout, &context, [&] {
            if (!turned && window.outerHeight() >= 5000) {
                turned = true;
                clickInstruct(window);
            }
        });
        QVERIFY(clickAndSlide(window));
        QVERIFY(turned);

        // Up in steps of 100 to 5040, then down in steps of 100 to the
        // collapsed height; the last tick only stops the timer.
        const QList<int>& heights = recorder.heights;
        // Guards the reads from the end of the list below.
        QVERIFY(heights.size() > 2);
        QCOMPARE(heights.last(), heights.at(heights.size() - 2));
        const qsizetype top = heights.indexOf(5040);
        // indexOf returns -1 when the window never stopped at 5040, so this also fails if the turn
        // came at another height.
        QVERIFY(top > 0);
        // Ends before the last entry, whose change is 0 and was checked above.
        for (qsizetype i = 1; i < heights.size() - 1; ++i) {
            const int change = heights.at(i) - heights.at(i - 1);
            QCOMPARE(change, i <= top ? frmZelvo::HeightStep : -frmZelvo::HeightStep);
        }
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::stepsStartFromTheHeightReadBack()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        // Someone else gave the window another height: 337 pixels, 5055 twips.
        const int frame = window.frameGeometry().height() - window.height();
        // setFixedHeight takes the client height, so the frame is subtracted to make the outer
        // height 337 pixels.
        window.setFixedHeight(337 - frame);
        QCOMPARE(window.outerHeight(), 5055);

        // Turned open and round again before the first tick: the slide
        // closes from where the window is.
        clickInstruct(window);
        QVERIFY(clickAndSlide(window));
        // From 5055 the window comes down by 100 a tick. At 3555 it is still above 3540, so one
        // more step follows and ends at 3455: the slide stops past the bound and is not trimmed to
        // it.
        QCOMPARE(window.outerHeight(), 3455);
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::closedWhileOpenReopensCollapsedTurnedOpen()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        // Leaves the window both expanded and turned open. The close and reopening reset the
        // height but not the direction, which is what the second half relies on.
        QVERIFY(clickAndSlide(window));
        QCOMPARE(window.outerHeight(), 7340);
        closeWindow(window, CloseBy::CloseBox);
    }));

    QVERIFY(openAndDrive([](frmZelvo& window) {
        QCOMPARE(window.outerHeight(), frmZelvo::CollapsedHeight);
        QVERIFY(!timer1(window)->isActive());

        // Still turned open, the next click only turns the direction round:
        // the first tick finds the window collapsed already and stops.
        QCOMPARE(slideHeights(window), QList<int> { frmZelvo::CollapsedHeight });

        // The click before has turned the direction to shut, so this one turns it to open and the
        // full slide runs.
        QVERIFY(clickAndSlide(window));
        QCOMPARE(window.outerHeight(), 7340);
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::controlsFitTheCollapsedAndExpandedHeights()
{
    QVERIFY(openAndDrive([](frmZelvo& window) {
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);

        const QRect client = window.rect();
        for (const char* name : { "Text1", "CMDOK", "Command1", "lblinstruct" }) {
            const auto* control = namedChild<QWidget>(window, QString::fromLatin1(name));
            // These controls are direct children of the window, so their geometry is in the same
            // coordinates as the client rectangle.
            QVERIFY2(control->isVisible() && client.contains(control->geometry()), name);
        }
        const auto* frame = namedChild<QGroupBox>(window, QStringLiteral("Frame1"));
        // With its height of 3375 the frame reaches down to 6735, far below the collapsed height
        // of 3540. That is why its fit is tested after the slide.
        QCOMPARE(Twips::top(frame), 3360);

        QVERIFY(clickAndSlide(window));
        QVERIFY(window.rect().contains(frame->geometry()));
        for (const char* name : { "Label1", "Label2" }) {
            const auto* label = namedChild<QLabel>(*frame, QString::fromLatin1(name));
            QVERIFY2(frame->rect().contains(label->geometry()), name);
            // The wrapped text, at the label's width and in the font really used, must not need
            // more height than the label has, or its last lines would be cut off.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), name);
        }
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::sampleWordsText()
{
    const QString expected = QStringLiteral(
        "Some words you might want to add in here to give you good zelvo (luck):\r\r"
        "TORAH\rGOD\rLOVE\rPEACE\rCANADA\rMONEY\rRICH\rLUCKY\rCLOVER\rJESUS\rSEX\rLIFE\r\r"
        "You might want to cut and paste your autobiography, or your best work. You just never "
        "know...");

    QVERIFY(openAndDrive([&](frmZelvo& window) {
        // Gives the box some text, to show that the sample words are only displayed and never put
        // into it.
        QTest::keyClicks(text1(window), QStringLiteral("mine"));
        auto* command1 = namedChild<QPushButton>(window, QStringLiteral("Command1"));
        QTest::mouseClick(command1, Qt::LeftButton);
        QTest::mouseClick(command1, Qt::LeftButton);
        QCOMPARE(text1(window)->toPlainText(), QStringLiteral("mine"));
        // The flag is set when the window closes, not while text is being typed.
        QVERIFY(!Ruvud::gZelvoAdded);
        closeWindow(window, CloseBy::Ok);
    }));

    // Checked before the loop, which would pass without comparing anything if no box had been
    // recorded.
    QCOMPARE(m_boxes->count(), 2);
    for (const MessageBox::Request& box : m_boxes->boxes()) {
        QCOMPARE(box.text, expected);
        QCOMPARE(box.title, QStringLiteral("Possible words you might want to use . . ."));
        QCOMPARE(box.icon, MessageBox::Icon::Information);
        QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
    }
}

void TestFrmZelvo::closingItsOwnBoxIsNoNewShowing()
{
    m_boxes.reset(); // a real box
    QVERIFY(openAndDrive([](frmZelvo& window) {
        type(text1(window), QStringLiteral("GOD LOVE"));
        // Neither the collapsed nor the fully open height, so a repeated showing would visibly
        // change it.
        window.setOuterHeight(5000);
        auto* command1 = namedChild<QPushButton>(window, QStringLiteral("Command1"));
        bool answered = false;
        // Queued before the click, because a real box keeps mouseClick from returning until it is
        // closed. The timer fires inside the box's own event loop.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* box = nullptr;
            // The window is modal itself and may still be the active one, so the wait goes on
            // until another modal widget has taken over.
            if (QTest::qWaitFor([&] {
                    box = QApplication::activeModalWidget();
                    return box != nullptr && box != &window;
                })) {
                QTest::keyClick(box, Qt::Key_Escape);
                answered = true;
            }
        });
        QTest::mouseClick(command1, Qt::LeftButton);
        QVERIFY(answered);
        // The window has to be active again, so that whatever it does on coming back has happened
        // before the height and the caret are read.
        activate(&window);

        // Neither the height nor the caret moved: no showing of the window.
        QCOMPARE(window.outerHeight(), 5000);
        QVERIFY(!text1(window)->textCursor().hasSelection());
        QCOMPARE(text1(window)->toPlainText(), QStringLiteral("GOD LOVE"));
        closeWindow(window, CloseBy::Ok);
    }));
}

void TestFrmZelvo::attachingConnectsOnlyTheZelvoControls()
{
    // The main window with this feature alone attached.
    frmmain main;
    Luck::attach(main);
    QVERIFY2(frmZelvo::existing() == nullptr, "attaching opened or created the window");

    // Controls it did not attach to open nothing; should one open the
    // window, the guard closes it again and the test fails instead of hanging.
    for (const auto& [name, use] :
        std::initializer_list<std::pair<const char*, std::function<void()>>> {
            { "cmdgenerate_4", [&main] { main.panel(4).generate->click(); } },
            { "mnuFileExit", [&main] { main.menuItem(MainMenu::FileExit)->trigger(); } } }) {
        QObject guard;
        bool opened = false;
        // Started before use(), since a modal window would hold that call up; the timer then fires
        // in the window's loop and hides it.
        QTimer::singleShot(0, &guard, [&opened] {
            // Asks existing() and not instance(), which would create the very window the test says
            // must not be there.
            if (frmZelvo* window = frmZelvo::existing(); window != nullptr && window->isVisible()) {
                opened = true;
                window->hide();
            }
        });
        use();
        // Lets the timer fire when nothing has opened and use() has returned at once.
        QCoreApplication::processEvents();
        QVERIFY2(!opened && frmZelvo::existing() == nullptr, name);
    }

    // The panel's own button opens the window.
    bool shown = false;
    QVERIFY(openAndDrive(
        [&shown](frmZelvo& window) {
            // Stays false if the callback never runs, so the check after it covers both the
            // opening and the modality.
            shown = window.isModal();
            closeWindow(window, CloseBy::Ok);
        },
        [&main] { main.panel(4).zelvo->click(); }));
    QVERIFY(shown);
}

void TestFrmZelvo::windowIsDeletedWhenItsOwnerGoes()
{
    // The run's window owner goes when the program ends, while the
    // application object still exists.
    QPointer<frmZelvo> window;
    {
        WindowOwner run;
        // Held in a QPointer, which turns null when the object is deleted and can therefore be
        // asked after the owner has gone.
        window = &frmZelvo::instance();
        QCOMPARE(&frmZelvo::instance(), window.data());
    }
    QVERIFY(window.isNull());
    // The instance kept by the class must be forgotten as well, or a later call would get a
    // pointer to a deleted window.
    QVERIFY(frmZelvo::existing() == nullptr);
}

// The .moc file included after it holds the meta-object code that Q_OBJECT needs when the class is
// declared in a source file and not in a header.
RUVUD_TEST_MAIN(TestFrmZelvo)
#include "tst_frmzelvo.moc"
