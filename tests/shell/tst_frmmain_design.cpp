/*
 * Holds the main window to tables of expected positions, sizes, captions, fonts, colours,
 * tooltips, Tab order and menu structure. The _data slots build one row per control or menu item,
 * and QtTest runs the matching check once for each row. init opens a fresh window before a row and
 * cleanup closes it afterwards, so what a check shows or focuses does not carry over to the next.
 * A check finds its widget by object name, gathers its differences in a Design::Mismatches and
 * fails once at the end with the full report. Positions and sizes are in twips, apart from picture
 * sizes and sized-to-text comparisons, which are in pixels.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <optional>

#include "platform/designfont.h"
#include "platform/controlarray.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/twips.h"
#include "support/designtable.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/testmain.h"

// The main window's design, one row per control, read against the live
// widgets by one loop. Every number and text below is written from the
// window's design; none is taken from the program.

namespace {

// Width or height of a control that sizes itself to its caption.
constexpr int SizedToText = -1;
// Left of the title, which the load step centres in its panel.
constexpr int CentredInPanel = -2;
// A length the design leaves to someone else (the window's own area).
constexpr int NotGiven = -3;

// The member defaults are the window's ordinary font, so a row that names no font is still checked
// against 8.25 point MS Sans Serif, not bold.
struct Font {
    QString face = QStringLiteral("MS Sans Serif");
    double points = 8.25;
    bool bold = false;
};
const Font Default;
const Font PanelFont { QStringLiteral("MS Sans Serif"), 9.75, true };
const Font BoldButton { QStringLiteral("MS Sans Serif"), 8.25, true };
// Bold is left out here and in Status, so both are checked as not bold.
const Font Title { QStringLiteral("Imprint MT Shadow"), 18 };
const Font Numbers { QStringLiteral("Bradley Hand ITC"), 20.25, true };
const Font Status { QStringLiteral("Jokerman"), 14.25 };

// NotGiven skips the check altogether, which differs from Transparent or None: those two make a
// claim the widget must meet.
enum class Background { NotGiven, Transparent, Colour, ButtonFace };
enum class Border { NotGiven, None, SingleLine };

// Fields left out of a row fall into two groups. Geometry, caption, picture size, background and
// border are skipped when unset. Tooltip, visibility at start and Tab behaviour are checked even
// then, against an empty tooltip, a visible control and one that takes no focus. The rows use
// designated initialisers, which must follow the order of these members.
struct Control {
    QString name {};
    int panel = 0; // the panel shown while the row is checked
    int left = NotGiven, top = NotGiven, width = NotGiven, height = NotGiven;
    // Optional, so that a row expecting an empty caption can be told from one that says nothing
    // about it.
    std::optional<QString> caption {};
    // A default QSize is invalid, and that marks the row as not a picture. A valid size also turns
    // the font check off.
    QSize picturePx {}; // a picture's own size in pixels
    Font font = Default;
    QString tooltip {};
    Background background = Background::NotGiven;
    QColor colour {};
    Border border = Border::NotGiven;
    bool visibleAtStart = true;
    bool centredText = false;
    QString tabNext {}; // where the Tab key goes from here; empty: never takes the focus
};

struct MenuItem {
    QString name {};
    QString caption {};
    QString parent {}; // empty: on the menu bar
    int position = 0; // in display order within its parent
    // Also decides how the item is looked up: above zero it is sought as a QMenu, at zero as a
    // plain QAction.
    int entries = 0; // for a menu, how many items it holds
};

} // namespace

// QtTest carries the rows as meta types. The macro has to stand at global scope, so the unnamed
// namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(MenuItem)

namespace {

QString arrayName(const char* array, int index)
{
    return ControlArray::name(array, index);
}

// The row is tagged with the control's name, so a failure shows which control it concerns and a
// single control can be run by its tag.
void addRow(const Control& control)
{
    QTest::newRow(qPrintable(control.name)) << control;
}

// The face passes through DesignFont::resolvedFamily first, so the widget is compared with the
// family that gives and not with the design's face name as written.
void checkFont(Design::Mismatches& diff, const QString& n, const QWidget* widget, const Font& font)
{
    Design::checkFont(
        diff, n, widget, DesignFont::resolvedFamily(font.face), font.points, font.bold, false);
}

void checkBackground(Design::Mismatches& diff, const QWidget* widget, const Control& control)
{
    const QString& n = control.name;
    // The role may be inherited from the parent, so the colour is read through backgroundRole and
    // not from a fixed palette entry.
    const QColor shown = widget->palette().color(widget->backgroundRole());
    switch (control.background) {
    case Background::NotGiven:
        return;
    case Background::Transparent:
        // Only the fill flag counts here. The palette colour of a widget that does not fill itself
        // says nothing about what is seen behind it.
        diff.check(n, "transparent background", true, !widget->autoFillBackground());
        return;
    case Background::Colour:
    case Background::ButtonFace: {
        // The button face has no number in the table. It is taken from the application palette, so
        // the expected value follows the style the test runs under.
        const QColor colour = control.background == Background::Colour
            ? control.colour
            : QApplication::palette().color(QPalette::Button);
        diff.check(n, "opaque background", true, widget->autoFillBackground());
        diff.check(n, "background colour", colour, shown);
        return;
    }
    }
}

// Both facts are checked whichever border is expected. A frame of some other shape, such as a
// styled panel, is neither single nor none, so it fails one of the two checks in either case. A
// widget that is not a QFrame counts as having no border.
void checkBorder(Design::Mismatches& diff, const QString& n, const QWidget* widget, Border border)
{
    if (border == Border::NotGiven)
        return;
    auto* frame = qobject_cast<const QFrame*>(widget);
    const bool single = frame != nullptr && frame->frameShape() == QFrame::Box
        && frame->frameShadow() == QFrame::Plain && frame->lineWidth() == 1;
    const bool none = frame == nullptr || frame->frameShape() == QFrame::NoFrame;
    diff.check(n, "single-line border", border == Border::SingleLine, single);
    diff.check(n, "no border", border == Border::None, none);
}

} // namespace

class TestFrmMainDesign : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void windowAsDesigned();
    void menuAsDesigned_data();
    void menuAsDesigned();

private:
    void showPanel(int panel);
    void checkTabStop(Design::Mismatches& diff, QWidget* widget, const QString& next);

    // Opened by init and closed by cleanup, so it may be dereferenced only between the two, that
    // is, inside a test function and its helpers.
    ShownMainWindow m_window;
};

void TestFrmMainDesign::init()
{
    // On a real display the pointer must not rest on a picture, which would
    // frame it.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topLeft());
    // The pointer is moved before the window opens, so that no picture appears beneath it. If
    // opening fails, QtTest does not run the test function for this row.
    QVERIFY(m_window.open());
}

// QtTest calls this after a failed row too, so an early return from a QVERIFY does not leave the
// window open for the next one.
void TestFrmMainDesign::cleanup()
{
    m_window.close();
}

void TestFrmMainDesign::controlsAsDesigned_data()
{
    QTest::addColumn<Control>("control");
    using B = Background;
    const QColor panelGreen(0, 192, 0);

    // Seven panels share one place and size, so only one can usefully be seen at a time. Panel 0
    // is the one expected at start; the others must begin hidden.
    for (int i = 0; i <= 6; ++i) {
        // The load step puts every panel at 368, 323.
        addRow({ .name = arrayName("fraMenu", i),
            .panel = i,
            .left = 368,
            .top = 323,
            .width = 7455,
            .height = 3855,
            .font = PanelFont,
            .background = B::Colour,
            .colour = panelGreen,
            .visibleAtStart = i == 0 });
    }

    // Panel 0, the game menu.
    addRow({ .name = "lbltitle",
        .left = CentredInPanel,
        .top = 240,
        .width = SizedToText,
        .height = SizedToText,
        .caption = "Choose a lotto system from below!",
        .font = Title,
        .background = B::Transparent });
    struct Picture {
        int left, top, width, height;
        QSize px;
        const char* tooltip;
    };
    // At 15 twips to the pixel, widths and heights agree with the pixel sizes: 1440 by 1140 twips
    // is 96 by 76 pixels. Change one and the other has to follow. The index in this table is also
    // the index in the imgpic array.
    const Picture pictures[] = {
        { 960, 960, 1440, 1140, { 96, 76 }, "Select this to generate numbers for Ruvud 649" },
        { 2760, 1080, 1500, 1035, { 100, 69 }, "Select this to generate numbers for Pick 3" },
        { 4560, 960, 1500, 1185, { 100, 79 }, "Select this to generate numbers for ONTARIO 49" },
        { 840, 2640, 1500, 615, { 100, 41 }, "Select this to generate numbers for RUVUD SUPER 7" },
        { 2880, 2640, 1500, 630, { 100, 42 }, "Select this to generate numbers for LOTTARIO" },
        // The Custom icon is stretched to fill its 720 x 600 twips.
        { 5640, 2520, 720, 600, { 48, 40 },
            "Select this to generate numbers for another lotto system not included here." },
    };
    // The remainder closes the Tab ring: picture 4 leads to 5, and picture 5 leads to (5 + 1) % 6
    // = 0.
    for (int i = 0; i < 6; ++i) {
        const Picture& p = pictures[i];
        addRow({ .name = arrayName("imgpic", i),
            .left = p.left,
            .top = p.top,
            .width = p.width,
            .height = p.height,
            .picturePx = p.px,
            .tooltip = p.tooltip,
            .border = Border::None,
            // The keyboard reaches the pictures in reading order, round again.
            .tabNext = arrayName("imgpic", (i + 1) % 6) });
    }
    // The label repeats the tooltip of the last picture but has no tabNext, so it must refuse the
    // focus; the keyboard gets to Custom through the picture alone.
    addRow({ .name = "Label1",
        .left = 5400,
        .top = 3120,
        .width = SizedToText,
        .height = SizedToText,
        .caption = "Custom",
        .font = Title,
        .tooltip = "Select this to generate numbers for another lotto system not included here.",
        .background = B::Transparent });

    // Game panels 1 to 5.
    struct Game {
        int rulesTop;
        const char* resultLabel;
        const char* resultCaption;
        const char* logo;
        QSize logoPx;
        int logoWidth, logoHeight;
        const char* logoTooltip;
        const char* frame;
        const char* frameCaption;
        int frameLeft, frameTop, frameWidth;
        const char* numbers;
        // Number of labels in the row and the left of the first one. The rest follow at steps of
        // 720 twips.
        int count, firstLeft;
        int statusLeft, statusTop;
    };
    // Order matters: entry 0 belongs to panel 1, entry 4 to panel 5.
    const Game games[] = {
        { 1440, "Label7", "<--- Click here to check the results for the RUVUD 649 Lottery",
            "imglotto649", { 96, 76 }, 1440, 1140,
            "Click here to see the latest lotto results for RUVUD 649", "fraRuvud649",
            "The generated numbers will appear in here: 6 numbers from 1-49", 2040, 960, 5055,
            "lbl649", 6, 600, 1890, 2280 },
        { 1320, "Label6", "<--- Click here to check the results for the Pick 3 Lottery", "imgpick3",
            { 100, 69 }, 1500, 1035, "Click here to see the latest lotto results for PICK 3",
            "fraPick3", "The generated numbers will appear in here: 3 numbers from 0-9", 2040, 960,
            5055, "lblpick3", 3, 1560, 1890, 2400 },
        { 1560, "Label5", "<--- Click here to check the results for the ONTARIO 49 Lottery",
            "imgontario49", { 100, 79 }, 1500, 1185,
            "Click here to see the latest lotto results for ONTARIO 49", "fraontario49",
            "The generated numbers will appear in here: 6 numbers from 1-49", 2280, 1080, 4935,
            "lblontario49", 6, 480, 1890, 2400 },
        { 960, "Label4", "<--- Click here to check the results for the Super 7 Lottery",
            "imgsuper7", { 100, 41 }, 1500, 615,
            "Click here to see the latest lotto results for RUVUD SUPER 7", "fraSuper7",
            "The generated numbers will appear in here: 7 numbers from 1-47", 1800, 1200, 5295,
            "lblsuper7", 7, 240, 1800, 2520 },
        { 960, "Label3", "<--- Click here to check the results for the LOTTARIO Lottery.",
            "imglottario", { 100, 42 }, 1500, 630,
            "Click here to see the latest lotto results for LOTTARIO", "fraLottario",
            "The generated numbers will appear in here: 6 numbers from 1-45", 1920, 1080, 4935,
            "lbllottario", 6, 480, 1890, 2400 },
    };
    // Back, Add/Remove Zelvo, Generate and Clear stand alike along the foot of
    // every game panel and of Custom, and so does the luck status label but
    // for its place; the panel, the array index and where Tab goes next tell
    // them apart.
    const auto back = [](int panel, const QString& tabNext) {
        return Control { .name = arrayName("cmdback", panel),
            .panel = panel,
            .left = 120,
            .top = 3240,
            .width = 1455,
            .height = 495,
            .caption = "&Back",
            .tooltip = "Click here to return to the main menu.",
            .tabNext = tabNext };
    };
    // Panel and array index are separate parameters because they part ways on Custom, where panel
    // 6 uses index 0.
    const auto addZelvo = [](int panel, int index, const QString& tabNext) {
        return Control { .name = arrayName("cmdAddZelvo", index),
            .panel = panel,
            .left = 2640,
            .top = 3360,
            .width = 2055,
            .height = 375,
            .caption = "&Add/Remove Zelvo",
            .font = BoldButton,
            .tooltip = "Click here to add/remove zelvo from the number generation.",
            .tabNext = tabNext };
    };
    const auto generate = [](int panel, const QString& tabNext) {
        return Control { .name = arrayName("cmdgenerate", panel),
            .panel = panel,
            .left = 4800,
            .top = 3360,
            .width = 1215,
            .height = 375,
            .caption = "&Generate",
            .font = BoldButton,
            .tooltip = "Click here to generate your lotto numbers.",
            .tabNext = tabNext };
    };
    // No tooltip is given, and since tooltips are checked on every row, this button is required to
    // have an empty one.
    const auto clear = [](int panel, const QString& tabNext) {
        return Control { .name = arrayName("cmdclear", panel),
            .panel = panel,
            .left = 6120,
            .top = 3360,
            .width = 1215,
            .height = 375,
            .caption = "&Clear",
            .font = BoldButton,
            .tabNext = tabNext };
    };
    // Expected hidden at start. controlsAsDesigned tests that first and then shows the label, so
    // its place and size can be measured as well.
    const auto status = [](int panel, int index, int left, int top) {
        return Control { .name = arrayName("lblZelvoStatus", index),
            .panel = panel,
            .left = left,
            .top = top,
            .width = SizedToText,
            .height = SizedToText,
            .caption = "These numbers are filled with Zelvo.",
            .font = Status,
            .background = B::Transparent,
            .visibleAtStart = false,
            .centredText = true };
    };

    // The Tab targets in these rows form one ring per panel. For g = 2 it runs cmdback 2, cmdclear
    // 2, cmdgenerate 2, cmdAddZelvo 2, cmdrules 2, imgpick3 and back to cmdback 2. A control added
    // to the ring needs its own row and a new target in the row before it.
    for (int g = 1; g <= 5; ++g) {
        const Game& game = games[g - 1];
        // Tab: Back, Clear, Generate, Add/Remove Zelvo, Rules, the logo, and
        // round again.
        addRow(back(g, arrayName("cmdclear", g)));
        addRow({ .name = arrayName("cmdrules", g),
            .panel = g,
            .left = 120,
            .top = game.rulesTop,
            .width = 1455,
            .height = 375,
            .caption = "&Rules",
            .tooltip = "Click here to learn the rules/regulations of this lottery system.",
            .tabNext = game.logo });
        addRow(addZelvo(g, g, arrayName("cmdrules", g)));
        addRow(generate(g, arrayName("cmdAddZelvo", g)));
        addRow(clear(g, arrayName("cmdgenerate", g)));
        addRow({ .name = game.resultLabel,
            .panel = g,
            .left = 1680,
            .top = 240,
            .width = 4695,
            .height = 255,
            .caption = game.resultCaption,
            .background = B::Transparent });
        // Unlike the pictures of panel 0, the logo gives no border, so its frame is not checked.
        addRow({ .name = game.logo,
            .panel = g,
            .left = 120,
            .top = 240,
            .width = game.logoWidth,
            .height = game.logoHeight,
            .picturePx = game.logoPx,
            .tooltip = game.logoTooltip,
            .tabNext = arrayName("cmdback", g) });
        addRow({ .name = game.frame,
            .panel = g,
            .left = game.frameLeft,
            .top = game.frameTop,
            .width = game.frameWidth,
            .height = 1095,
            .caption = game.frameCaption });
        // For the seven labels of lblsuper7, which start at 240, the last one is expected at 240 +
        // 720 * 6 = 4560.
        for (int k = 0; k < game.count; ++k) {
            addRow({ .name = arrayName(game.numbers, k),
                .panel = g,
                .left = game.firstLeft + 720 * k,
                .top = 360,
                .width = SizedToText,
                .height = SizedToText,
                .caption = "*",
                .font = Numbers,
                .background = B::ButtonFace,
                .border = Border::SingleLine });
        }
        addRow(status(g, g, game.statusLeft, game.statusTop));
    }

    // Panel 6, Custom: Tab goes Back, Add/Remove Zelvo, Generate, Clear; its
    // button and label of the luck text are the arrays' index 0.
    addRow({ .name = arrayName("imgcustom", 6),
        .panel = 6,
        .left = 360,
        .top = 240,
        .width = 720,
        .height = 600,
        .picturePx = { 48, 40 } });
    addRow({ .name = "Label2",
        .panel = 6,
        .left = 120,
        .top = 840,
        .width = SizedToText,
        .height = SizedToText,
        .caption = "Custom",
        .font = Title,
        .background = B::Transparent });
    // The four targets close a ring among the buttons alone. imgcustom has no tabNext, so unlike
    // the game logos it must not take the focus.
    addRow(back(6, arrayName("cmdAddZelvo", 0)));
    addRow(addZelvo(6, 0, arrayName("cmdgenerate", 6)));
    addRow(generate(6, arrayName("cmdclear", 6)));
    addRow(clear(6, arrayName("cmdback", 6)));
    addRow(status(6, 0, 1770, 2400));
}

// The order of the steps matters: visibility at start is read before anything is shown, geometry
// is measured once the panel and the control are showing, and the Tab check comes last because it
// moves the focus.
void TestFrmMainDesign::controlsAsDesigned()
{
    QFETCH(Control, control);
    auto* widget = namedChild<QWidget>(*m_window, control.name);
    Design::Mismatches diff;
    const QString& n = control.name;

    // isHidden reports the control's own state. isVisible would also be false for a control that
    // is merely inside a hidden panel, and rows on panels 1 to 6 would fail for the wrong reason.
    diff.check(n, "visible at start", control.visibleAtStart, !widget->isHidden());
    showPanel(control.panel);
    widget->show();

    // The hint is in pixels, so the sized-to-text checks compare it with the widget's pixel size
    // and not with a Twips value.
    const QSize hint = widget->sizeHint();
    // The title's width depends on the font in use, so its left is worked out from the live width:
    // a title 4000 twips wide is expected at 3727 - 2000 = 1727.
    if (control.left == CentredInPanel) {
        // Half of the panel's 7455 twips (3727) less half of the control's width.
        diff.length(n, "Left", 3727 - Twips::width(widget) / 2, Twips::left(widget));
    } else if (control.left != NotGiven) {
        diff.length(n, "Left", control.left, Twips::left(widget));
    }
    if (control.top != NotGiven)
        diff.length(n, "Top", control.top, Twips::top(widget));
    if (control.width == SizedToText)
        diff.sizedToText(n, "Width", hint.width(), widget->width());
    else if (control.width != NotGiven)
        diff.length(n, "Width", control.width, Twips::width(widget));
    if (control.height == SizedToText)
        diff.sizedToText(n, "Height", hint.height(), widget->height());
    else if (control.height != NotGiven)
        diff.length(n, "Height", control.height, Twips::height(widget));

    const std::optional<QString> caption = Design::captionOf(widget);
    // A widget without a caption is reported as (none), which keeps it apart from one whose
    // caption is empty.
    if (control.caption.has_value())
        diff.check(n, "caption", *control.caption, caption.value_or(QStringLiteral("(none)")));
    if (control.picturePx.isValid()) {
        auto* label = qobject_cast<QLabel*>(widget);
        // The device-independent size takes out the screen's scale: a 192 by 152 pixmap at ratio 2
        // still counts as 96 by 76. A widget that is not a QLabel yields an invalid size and so a
        // mismatch.
        const QSize shown
            = label != nullptr ? label->pixmap().deviceIndependentSize().toSize() : QSize();
        diff.check(n, "picture size", control.picturePx, shown);
    }
    if (!control.picturePx.isValid()) // a picture shows no text
        checkFont(diff, n, widget, control.font);
    diff.check(n, "tooltip", control.tooltip, widget->toolTip());
    checkBackground(diff, widget, control);
    checkBorder(diff, n, widget, control.border);
    // False means not checked, not that the text must be off centre. When true, the alignment has
    // to be exactly centred both ways.
    if (control.centredText) {
        auto* label = qobject_cast<QLabel*>(widget);
        diff.check(
            n, "text centred", true, label != nullptr && label->alignment() == Qt::AlignCenter);
    }
    checkTabStop(diff, widget, control.tabNext);

    QVERIFY2(diff.isEmpty(), diff.report().constData());
}

void TestFrmMainDesign::showPanel(int panel)
{
    showOnlyPanel(*m_window, panel);
}

// Tests the focus policy first and then presses Tab for real. The right panel must already be
// showing, because Tab passes over hidden widgets.
void TestFrmMainDesign::checkTabStop(Design::Mismatches& diff, QWidget* widget, const QString& next)
{
    const QString n = widget->objectName();
    // Any policy other than NoFocus fails here, one that takes focus by click alone included.
    // Returning now also spares these rows the wait for an active window.
    if (next.isEmpty()) {
        diff.check(n, "takes the focus", false, widget->focusPolicy() != Qt::NoFocus);
        return;
    }
    diff.check(n, "takes the focus by Tab", true, (widget->focusPolicy() & Qt::TabFocus) != 0);
    m_window->activateWindow();
    // Activation is up to the window system and may arrive late or not at all. Without it the
    // focus widget would mean nothing, so the failure is recorded under its own name and the key
    // press is skipped.
    if (!QTest::qWaitForWindowActive(m_window.get())) {
        diff.check(
            n, "window active for Tab", QStringLiteral("active"), QStringLiteral("inactive"));
        return;
    }
    // Focus is set directly, so the result depends only on the step from this widget to the next
    // and not on how the focus got here.
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    diff.check(
        n, "next by Tab", next, focus != nullptr ? focus->objectName() : QStringLiteral("(none)"));
}

void TestFrmMainDesign::windowAsDesigned()
{
    Design::Mismatches diff;
    const QString n = QStringLiteral("frmmain");
    // The design's 8190 by 4500 twips describe the client area, which leaves out the menu bar, so
    // it is handed to checkWindow beside the window itself.
    QWidget* client = m_window->clientArea();
    Design::checkWindow(diff, n, m_window.get(), QStringLiteral("Dalvent's Ruvud Zelvo Generator"),
        8190, 4500, client);
    const QColor background = client->palette().color(client->backgroundRole());
    diff.check(n, "background colour", QColor(0, 128, 0), background);
    // Qt's bottom is top plus height minus one: a bar 22 pixels high at 0 has its bottom at 21,
    // and a client area starting at 22 passes.
    diff.check(n, "client area below the menu bar", true,
        client->y() >= m_window->menuBar()->geometry().bottom());
    // Child widgets inherit the window's font unless they set their own, so a wrong font here
    // would show up in many control rows too.
    checkFont(diff, n, m_window.get(), Default);

    const Qt::WindowFlags flags = m_window->windowFlags();
    diff.check(n, "minimize button", true, flags.testFlag(Qt::WindowMinimizeButtonHint));
    diff.check(n, "close button", true, flags.testFlag(Qt::WindowCloseButtonHint));
    diff.check(n, "maximize button", false, flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY2(diff.isEmpty(), diff.report().constData());
}

void TestFrmMainDesign::menuAsDesigned_data()
{
    QTest::addColumn<MenuItem>("item");
    // Positions count from 0 within the parent, and leaving entries out gives 0, a plain item.
    // Adding an item means raising the parent's entries and renumbering the items after it;
    // mnuFile, for one, holds 4, at positions 0 to 3.
    const MenuItem items[] = {
        { "mnuFile", "&File", "", 0, 4 },
        { "mnuFileInternet", "&Internet", "mnuFile", 0, 5 },
        { "mnuInternetResult", "Ruvud Result's Site.", "mnuFileInternet", 0 },
        { "mnuFileInternetEverWon", "Check if your lotto numbers have ever won!", "mnuFileInternet",
            1 },
        { "mnuFileInternetAnalysis", "Perform Advanced Analysis On Past Results!",
            "mnuFileInternet", 2 },
        { "mnuFileInternetZodiac", "Zodiac Lottery Picker!", "mnuFileInternet", 3 },
        { "mnuFileCndInfo", "Canadian Lottery Information!", "mnuFileInternet", 4 },
        { "mnuFileZelvo", "&Add/Remove Zelvo", "mnuFile", 1 },
        { "mnuPrint", "&Print", "mnuFile", 2 },
        { "mnuFileExit", "E&xit", "mnuFile", 3 },
        { "mnuAbout", "&About", "", 1, 2 },
        { "mnuAboutHelp", "Help", "mnuAbout", 0 },
        { "mnuAboutAbout", "&About...", "mnuAbout", 1 },
    };
    for (const MenuItem& item : items)
        QTest::newRow(qPrintable(item.name)) << item;
}

void TestFrmMainDesign::menuAsDesigned()
{
    QFETCH(MenuItem, item);
    Design::Mismatches diff;
    const QString& n = item.name;
    // A menu's caption, state and position belong to its menuAction, so both kinds of item end up
    // as one action and share the checks below.
    QMenu* menu = item.entries > 0 ? namedChild<QMenu>(*m_window, item.name) : nullptr;
    QAction* action
        = menu != nullptr ? menu->menuAction() : namedChild<QAction>(*m_window, item.name);

    diff.check(n, "caption", item.caption, action->text());
    // No item may have a shortcut key; the keyboard reaches them through the ampersand letters in
    // the captions.
    diff.check(n, "shortcut", QString(), action->shortcut().toString());
    diff.check(n, "enabled", true, action->isEnabled());
    diff.check(n, "visible", true, action->isVisible());
    const QList<QAction*> siblings = item.parent.isEmpty()
        ? m_window->menuBar()->actions()
        : namedChild<QMenu>(*m_window, item.parent)->actions();
    // indexOf gives -1 when the action is not under the expected parent, so an item in the wrong
    // menu fails here as well.
    diff.check(n, "position", item.position, static_cast<int>(siblings.indexOf(action)));
    if (menu != nullptr) {
        // Separators are actions too and would count towards the size, so each entry is also
        // checked not to be one, with its index in the message.
        const QList<QAction*> entries = menu->actions();
        diff.check(n, "entries", item.entries, static_cast<int>(entries.size()));
        for (QAction* entry : entries)
            diff.check(n, qPrintable(QStringLiteral("separator at %1").arg(entries.indexOf(entry))),
                false, entry->isSeparator());
    }
    QVERIFY2(diff.isEmpty(), diff.report().constData());
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
RUVUD_TEST_MAIN(TestFrmMainDesign)
#include "tst_frmmain_design.moc"
