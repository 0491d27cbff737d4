#include "frmZelvo.h"

#include "shell/artwork.h"
#include "shell/zelvotext.h"
#include "platform/announcer.h"
#include "platform/caption.h"
#include "platform/designfont.h"
#include "platform/longrunwrapping.h"
#include "platform/messagebox.h"
#include "platform/outerheighttracker.h"
#include "platform/clickablelabel.h"
#include "platform/modalshow.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "platform/waylandwindows.h"
#include "platform/windowowner.h"
#include "platform/windowplacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStyle>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// The name the window is kept by.
const QString WindowName = QStringLiteral("frmZelvo");

// The selection the text box makes when it gets the focus, in characters.
constexpr int SelectionLength = 65000;

// The animation runs at about the pace of a common platform timer; a 1 ms
// period would finish the slide before it could be seen.
constexpr int TimerInterval = 15;

// The client area as designed, in twips.
constexpr int DesignedWidth = 9240;
constexpr int DesignedClientHeight = 6960;

// Where the slide stops opening on a screen that holds it: the first whole
// step at or past the expanded height.
constexpr int DesignedTallest = frmZelvo::CollapsedHeight
    + (frmZelvo::ExpandedHeight - frmZelvo::CollapsedHeight + frmZelvo::HeightStep - 1)
        / frmZelvo::HeightStep * frmZelvo::HeightStep;

// A push button whose caption wraps onto several lines when it is wider than
// the button, as "Show me sample words!" does on its narrow button.
class WrappingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (isDown()) {
            contents.translate(
                style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        }
        painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
            palette(), isEnabled(), caption, QPalette::ButtonText);
    }
};

QLabel* makeExplanationLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), 9.75));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    Caption::setLabel(label, caption);
    return label;
}

constexpr const char* ExplanationOpenProperty = "ruvudExplanationOpen";

// The explanation panel as a screen reader sees it. It stays shown as
// designed, also while the window is closed to its short height and the
// panel lies below the window's bottom; a reader would read it there (a
// reader reads what is shown, whether it lies inside the window or not). So
// then it says it is not on screen and has nothing in it, as a hidden panel.
class ExplanationAccessible : public QAccessibleWidget
{
public:
    explicit ExplanationAccessible(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::Grouping)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!open()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
    int childCount() const override { return open() ? QAccessibleWidget::childCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return open() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return open() ? QAccessibleWidget::indexOfChild(child) : -1;
    }

private:
    bool open() const { return widget()->property(ExplanationOpenProperty).toBool(); }
};

QAccessibleInterface* explanationFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QGroupBox") || object == nullptr
        || !object->property(ExplanationOpenProperty).isValid())
        return nullptr;
    return new ExplanationAccessible(static_cast<QWidget*>(object));
}

} // namespace

frmZelvo& frmZelvo::instance()
{
    if (frmZelvo* window = existing())
        return *window;
    auto* window = new frmZelvo;
    WindowOwner::adopt(WindowName, window);
    return *window;
}

frmZelvo* frmZelvo::existing()
{
    return WindowOwner::window<frmZelvo>(WindowName);
}

void frmZelvo::destroyInstance()
{
    delete existing();
}

frmZelvo::frmZelvo()
    // A window of its own, not a dialog of another: it has a task-bar button.
    : QDialog(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmZelvo"));
    setWindowTitle(QStringLiteral("Add/Remove Zelvo"));
    setWindowIcon(Artwork::icon(QStringLiteral("zelvo.svg")));
    setFont(DesignFont::standard());
    setSizeGripEnabled(false);
    m_height = new OuterHeightTracker(this);

    // Fixed single border: the width never changes; the height is the
    // program's to set (the explanation panel slides open and shut).
    setFixedWidth(Twips::toPixels(DesignedWidth));
    setFixedHeight(Twips::toPixels(DesignedClientHeight));

    createControls();
    createExplanation();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, &frmZelvo::Timer1_Timer);
}

frmZelvo::~frmZelvo() = default;

void frmZelvo::createControls()
{
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Zelvo text"));
    Text1->setAccessibleDescription(
        QStringLiteral("Your luck text: names, words, birthdays, anything you think lucky"));
    Twips::place(Text1, 240, 1080, 7335, 1815);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setTabChangesFocus(true);
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    new LongRunWrapping(Text1);
    Text1->installEventFilter(this);

    CMDOK = new QPushButton(QStringLiteral("&OK"), this);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    Twips::place(CMDOK, 7800, 2400, 975, 495);
    CMDOK->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), 12, true));
    connect(CMDOK, &QPushButton::clicked, this, &frmZelvo::CMDOK_Click);

    Command1 = new WrappingButton(QStringLiteral("Show me sample words!"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Twips::place(Command1, 7680, 1320, 1335, 735);
    connect(Command1, &QPushButton::clicked, this, &frmZelvo::Command1_Click);

    setTabOrder(Text1, CMDOK);
    setTabOrder(CMDOK, Command1);

    lblinstruct = new ClickableLabel(this);
    lblinstruct->setObjectName(QStringLiteral("lblinstruct"));
    Twips::place(lblinstruct, 1800, 360, 5160, 300);
    lblinstruct->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), 12, true));
    lblinstruct->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caption::setLabel(lblinstruct, QStringLiteral("Click Here To Learn More About Zelvo . . ."));
    connect(lblinstruct, &ClickableLabel::clicked, this, &frmZelvo::lblinstruct_Click);
    // The keyboard reaches it after the buttons; Return and space slide the
    // explanation as a click does. A click leaves the focus where it was (in
    // the text, most often).
    lblinstruct->setFocusPolicy(Qt::TabFocus);
    setTabOrder(Command1, lblinstruct);
    // To a screen reader a button that opens and shuts the explanation.
    lblinstruct->setAccessibleRole(QAccessible::Button);
    lblinstruct->setExpanded(false);
}

void frmZelvo::createExplanation()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::place(Frame1, 240, 3360, 8775, 3375);

    // Made in the order they stand, so that a screen reader reads them so.
    Label1 = makeExplanationLabel(Frame1, "Label1", ZelvoText::explanation());
    Twips::place(Label1, 240, 240, 8295, 1935);

    Label2 = makeExplanationLabel(Frame1, "Label2",
        QStringLiteral(
            "Once you add the text in the box below click ok to return to the program. You can "
            "add/remove anything you wish from the box. If no zelvo is added the program uses a "
            "unique algorithm scheme to generate your lotto numbers. Good Luck, and may the force "
            "be with you."));
    Twips::place(Label2, 240, 2280, 8415, 975);
    // Closed, the panel lies below the bottom of the window: a screen reader
    // is told it is not there.
    QAccessible::installFactory(explanationFactory); // kept once, however many windows
    Frame1->setProperty(ExplanationOpenProperty, false);
}

// A screen reader is told of the explanation while the window is taller than
// when closed: from the first step of the slide open to the last step shut.
void frmZelvo::setOuterHeightAndExplanation(int twips)
{
    setOuterHeight(twips);
    const bool open = twips > CollapsedHeight;
    if (Frame1->property(ExplanationOpenProperty).toBool() == open)
        return;
    Frame1->setProperty(ExplanationOpenProperty, open);
    QAccessibleEvent event(Frame1, open ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
    fitPage();
}

int frmZelvo::collapsedHeight() const
{
    return std::min(CollapsedHeight, m_roomHeight);
}

int frmZelvo::tallestHeight() const
{
    if (m_roomHeight >= DesignedTallest)
        return DesignedTallest;
    if (m_roomHeight <= CollapsedHeight)
        return m_roomHeight;
    return CollapsedHeight + (m_roomHeight - CollapsedHeight) / HeightStep * HeightStep;
}

// The heights the slide runs between follow the screen's available height.
// A screen narrower than the window, or too short for the explanation at
// the tallest height, gets a client area that scrolls.
void frmZelvo::fitScreen(const QScreen* screen)
{
    if (screen == nullptr)
        return;
    const int available = screen->availableGeometry().height();
    m_roomHeight = Twips::fromPixels(available);
    const QSize room = WindowPlacement::room(this, screen);
    const int tallestClient = Twips::toPixels(tallestHeight()) - (available - room.height());
    if (m_scroller == nullptr
        && (room.width() < Twips::toPixels(DesignedWidth)
            || tallestClient < Frame1->geometry().bottom() + 1))
        scrollClientArea(room.width());
}

void frmZelvo::scrollClientArea(int roomWidth)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    for (QWidget* control :
        std::initializer_list<QWidget*> { Text1, CMDOK, Command1, lblinstruct, Frame1 }) {
        control->setParent(page);
        control->show();
    }
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("clientScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus); // the controls take the focus, as designed
    m_scroller->setWidgetResizable(true);
    m_scroller->setWidget(page);
    setTabOrder(Text1, CMDOK);
    setTabOrder(CMDOK, Command1);
    setTabOrder(Command1, lblinstruct);
    // Room for a scroll bar beside the page, where the screen has it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setFixedWidth(std::min(width() + bar, roomWidth));
    m_scroller->setGeometry(rect());
    m_scroller->show(); // made while the window shows
    fitPage();
}

// The page is as tall as the explanation while it is open, and no taller
// than the controls above it while it is shut: shut, nothing scrolls to it.
void frmZelvo::fitPage()
{
    if (m_scroller == nullptr)
        return;
    int height = Twips::toPixels(DesignedClientHeight);
    if (!Frame1->property(ExplanationOpenProperty).toBool()) {
        height = 0;
        for (const QWidget* control :
            std::initializer_list<const QWidget*> { Text1, CMDOK, Command1, lblinstruct })
            height = std::max(height, control->geometry().bottom() + 1);
    }
    m_scroller->widget()->setMinimumSize(Twips::toPixels(DesignedWidth), height);
}

// The first time on the screen of the window it was opened from, where the
// platform places new windows when that screen holds the design and is the
// only one; otherwise centred on its owner. Always inside the screen.
void frmZelvo::placeOnScreen(QScreen* screen, const QWidget* owner, bool firstShowing)
{
    if (screen == nullptr)
        return;
    if (firstShowing) {
        WindowPlacement::moveToScreen(this, screen);
        if (QGuiApplication::screens().size() > 1 || m_scroller != nullptr
            || tallestHeight() < DesignedTallest) {
            if (owner != nullptr)
                WindowPlacement::centreOnOwner(this, owner);
            else
                WindowPlacement::centreOnScreen(this, screen);
        }
    }
    WindowPlacement::keepOnScreen(this, screen);
}

int frmZelvo::outerHeight() const
{
    return m_height->outerHeight();
}

void frmZelvo::setOuterHeight(int twips)
{
    m_height->setOuterHeight(twips);
}

QString frmZelvo::sampleWordsTitle()
{
    return QStringLiteral("Possible words you might want to use . . .");
}

QString frmZelvo::sampleWordsText()
{
    const QStringList words {
        QStringLiteral("TORAH"),
        QStringLiteral("GOD"),
        QStringLiteral("LOVE"),
        QStringLiteral("PEACE"),
        QStringLiteral("CANADA"),
        QStringLiteral("MONEY"),
        QStringLiteral("RICH"),
        QStringLiteral("LUCKY"),
        QStringLiteral("CLOVER"),
        QStringLiteral("JESUS"),
        QStringLiteral("SEX"),
        QStringLiteral("LIFE"),
    };
    return QStringLiteral("Some words you might want to add in here to give you good zelvo (luck):")
        + QStringLiteral("\r\r") + words.join(u'\r') + QStringLiteral("\r\r")
        + QStringLiteral("You might want to cut and paste your autobiography, or your best "
                         "work. You just never know...");
}

// Each time the window is shown (coming back from a box of its own is no
// showing): the text box gets the focus, and with it the selection of its
// text, and the window opens collapsed.
void frmZelvo::Form_Activate()
{
    Text1->setFocus(Qt::ActiveWindowFocusReason);
    setOuterHeightAndExplanation(collapsedHeight());
}

// The whole text is selected, so that typing replaces it; of a longer text
// the first 65000 characters.
void frmZelvo::Text1_GotFocus()
{
    const auto select = [this] {
        const QTextDocument* document = Text1->document();
        const int length = document->characterCount() - 1;
        int end = std::min(SelectionLength, length);
        // Never end the selection between the two halves of a character.
        if (end < length && end > 0 && document->characterAt(end - 1).isHighSurrogate())
            ++end;
        QTextCursor cursor(Text1->document());
        cursor.setPosition(0);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        Text1->setTextCursor(cursor);
    };
    // Qt tells a screen reader of the focus once this event is handled, so a
    // selection made now would reach the reader first: it would read the
    // text as a new selection and then again with the box. While a reader
    // listens, the selection follows one turn of the event loop later.
    if (QAccessible::isActive()) {
        QTimer::singleShot(0, Text1, [this, select] {
            if (Text1->hasFocus())
                select();
        });
        return;
    }
    select();
}

void frmZelvo::CMDOK_Click()
{
    close();
}

// Every close request ends here: OK, the close box, Escape. The flag records
// whether any text is present, spaces and line breaks included; the window
// only hides, so it keeps its text.
void frmZelvo::Form_Unload()
{
    Ruvud::gZelvoAdded = !Text1->document()->isEmpty();
    hide();
}

void frmZelvo::Command1_Click()
{
    MessageBox::information(this, sampleWordsText(), sampleWordsTitle());
}

// Toggles the direction of the explanation panel and starts the slide; a
// click while it moves turns it round.
void frmZelvo::lblinstruct_Click()
{
    m_slide = m_slide == Slide::Shut ? Slide::Open : Slide::Shut;
    Timer1->start();
    // Nothing else tells a reader: the focus stays where it is.
    const bool opening = m_slide == Slide::Open;
    lblinstruct->setExpanded(opening);
    Announcer::say(lblinstruct,
        opening ? QStringLiteral("Explanation shown.") : QStringLiteral("Explanation hidden."));
}

// One step of the slide, from the height the window has now; the last step
// may pass the bound by less than a step, but never the screen's height.
void frmZelvo::Timer1_Timer()
{
    const int height = outerHeight();
    const int tallest = tallestHeight();
    const bool shortScreen = tallest < DesignedTallest;
    if (m_slide == Slide::Shut) {
        if (height > collapsedHeight())
            setOuterHeightAndExplanation(height - HeightStep);
        else
            Timer1->stop();
    } else {
        if (height < (shortScreen ? tallest : ExpandedHeight)) {
            setOuterHeightAndExplanation(
                shortScreen ? std::min(height + HeightStep, tallest) : height + HeightStep);
        } else {
            Timer1->stop();
            // Placed by a Wayland compositor at its collapsed height, the
            // window may now run past the bottom of a small screen.
            if (!m_placedExpanded)
                m_placedExpanded = WaylandWindows::placeAgainIfPastScreen(
                    *this, Twips::toPixels(height), Twips::toPixels(CollapsedHeight));
        }
    }
}

void frmZelvo::reject()
{
    close();
}

// The window is placed where the platform places new windows the first time;
// after that it opens where it was, moved by the user or not. (A dialog
// centres itself on every showing; this one does not.)
void frmZelvo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || ModalShow::remapping(*this))
        return; // restored from a minimized state, or mapped anew: no new showing
    m_placedExpanded = false;
    QWidget* owner = QApplication::activeWindow();
    if (owner == this)
        owner = nullptr;
    QScreen* screen = m_lastPosition ? QGuiApplication::screenAt(*m_lastPosition) : nullptr;
    if (screen == nullptr)
        screen = WindowPlacement::screenFor(owner);
    fitScreen(screen);
    // The platform window is told even when the widget already stands there:
    // otherwise it is mapped again without a position, and placed anew.
    if (m_lastPosition && windowHandle() != nullptr)
        windowHandle()->setPosition(*m_lastPosition);
    Form_Activate();
    placeOnScreen(screen, owner, !m_lastPosition);
}

// The window stays inside its screen as it grows: a step of the slide, or
// the height made good in the frame the desktop drew.
void frmZelvo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_scroller != nullptr)
        m_scroller->setGeometry(rect());
    if (isVisible() && frameGeometry() != geometry())
        WindowPlacement::keepOnScreen(this, WindowPlacement::screenFor(this));
}

void frmZelvo::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && !ModalShow::remapping(*this))
        m_lastPosition = geometry().topLeft(); // of the client area: the frame may differ
    QDialog::hideEvent(event);
}

void frmZelvo::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->ignore();
}

bool frmZelvo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        Text1_GotFocus();
    return QDialog::eventFilter(watched, event);
}
