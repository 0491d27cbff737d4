#include "frmHelp.h"

#include "shell/artwork.h"
#include "shell/zelvotext.h"
#include "platform/designfont.h"
#include "platform/designlabel.h"
#include "platform/buildsettings.h"
#include "platform/taskbar.h"
#include "platform/twips.h"
#include "platform/windowowner.h"
#include "platform/windowplacement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace {

// The name the window is kept by.
const QString WindowName = QStringLiteral("frmHelp");

struct HelpLabel {
    const char* name;
    int top;
    int width;
    int height;
    QString caption;
    bool bold = false;
};

QList<HelpLabel> helpLabels()
{
    return {
        { "Label1", 360, 10935, 1335,
            QStringLiteral(
                "Welcome to the Dalvents Ruvud Zelvo Generator. This program will not "
                "only generate lottery numbers at random, it will use past statistics of "
                "lottery results, and of course Zelvo.") },
        { "Label2", 1200, 10935, 2295,
            QStringLiteral("What is Zelvo you ask? ") + ZelvoText::explanation() },
        { "Label3", 3600, 4815, 375,
            QStringLiteral("This program includes the following features:") },
        { "Label4", 4200, 4815, 375, QStringLiteral("-- Zelvo Generator (Explained above)") },
        { "Label5", 4680, 11055, 735,
            QStringLiteral("-- If no Zelvo is added, program automatically generates numbers using "
                           "old lotto results and makes an educated guess rather than purley "
                           "random.") },
        { "Label6", 5400, 10935, 1335,
            QStringLiteral(
                "-- Internet Link: Check the results on-line, check if your numbers have ever won "
                "on a lottery system, get your zodiac numbers (numbers special to your zodiac sign "
                "eg: cancer, leo, scorpio, etc...) for any lottery system, perform an advanced "
                "analysis on past lottery results (eg: most frequent number, pattern etc...),  the "
                "Canadian Lottery Information link contains special information about all lottery "
                "systems in Canada.") },
        { "Label7", 6840, 3615, 375, QStringLiteral("What to expect in version 2.0"), true },
        { "Label8", 7320, 6735, 375,
            QStringLiteral("-- Generate lottery numbers to any custom lottery you want.") },
        { "Label9", 7680, 7575, 375,
            QStringLiteral(
                "-- Save/Open a detailed record of your lottery numbers and the results.") },
        { "Label10", 8040, 11175, 375,
            QStringLiteral("-- Please send your comments, questions, ideas, concerns to:   ")
                + BuildSettings::contactEmail() },
    };
}

} // namespace

frmHelp::frmHelp(QWidget* owner)
    // A window of its own beside the main window, not a dialog of it: the
    // desktop would keep a dialog above its owner, and help would hide the
    // program. It belongs to the main window all the same, and has no
    // task-bar button of its own. It is not modal.
    : QWidget(owner,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(Artwork::icon(QStringLiteral("help.svg")));
    Taskbar::leaveOut(this);
    setFont(DesignFont::standard());
    setFixedSize(Twips::size(11910, 8625));

    createLabels();
    fitScreen(owner);

    WindowPlacement::centreOnOwner(this, owner);
}

void frmHelp::fitScreen(const QWidget* owner)
{
    // At a large scale the page can be taller or wider than the screen: the
    // window then takes what the screen has room for, and the page scrolls
    // inside it, laid out as designed.
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
        ? owner->screen()
        : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QSize room = WindowPlacement::room(this, screen);
    const QSize designed = size();
    if (designed.width() <= room.width() && designed.height() <= room.height())
        return;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setFixedSize(designed);
    for (QLabel* label : m_labels)
        label->setParent(page);
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("pageArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    setFixedSize(designed.boundedTo(room));
    area->setGeometry(rect());
}

void frmHelp::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmHelp::createLabels()
{
    // Listed from top to bottom; a later label lies over an earlier one
    // where they meet.
    for (const HelpLabel& entry : helpLabels()) {
        // The window's font until the text is fitted below.
        QLabel* label = DesignLabel::make(this, QString::fromLatin1(entry.name), entry.caption,
            font(), 480, entry.top, entry.width, entry.height, DesignLabel::Size::AsDesigned,
            Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        fitText(label, entry.bold);
        // Each text is a stop of the keyboard, so that a screen reader reads
        // it as the focus comes (a label draws no mark of the focus).
        label->setFocusPolicy(Qt::StrongFocus);
        m_labels.append(label);
    }
    // The window opens with its first text read.
    if (!m_labels.isEmpty())
        m_labels.first()->setFocus(Qt::OtherFocusReason);
}

void frmHelp::fitText(QLabel* label, bool bold)
{
    // The labels are designed for a narrower face than the look-alike that
    // may stand in for it; where the wrapped text would be cut off at the
    // label's bottom, the font steps down a little until all of it shows.
    constexpr qreal Designed = 12.0;
    constexpr qreal Smallest = 9.0;
    for (qreal points = Designed; points >= Smallest; points -= 0.25) {
        label->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), points, bold));
        if (label->heightForWidth(label->width()) <= label->height())
            return;
    }
}

frmHelp* frmHelp::showFor(QWidget* owner)
{
    frmHelp* window = current();
    if (window == nullptr) {
        window = new frmHelp(owner);
        WindowOwner::adopt(WindowName, window);
    }
    WindowPlacement::bringForward(window);
    return window;
}

frmHelp* frmHelp::current()
{
    return WindowOwner::window<frmHelp>(WindowName);
}
