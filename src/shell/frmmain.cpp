#include "frmmain.h"

#include "artwork.h"
#include "platform/autosize.h"
#include "platform/designfont.h"
#include "platform/designlabel.h"
#include "platform/controlarray.h"
#include "platform/beep.h"
#include "platform/buttonkeys.h"
#include "platform/messagebox.h"
#include "platform/clickablelabel.h"
#include "platform/product.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "games/gamecatalogue.h"
#include "gamelayout.h"
#include "numberlabel.h"
#include "windowaccessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QScrollArea>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

const QColor DarkGreen(0, 128, 0);
const QColor PanelGreen(0, 192, 0);

// A background and the colour of the text on it, set together so that any
// desktop palette keeps them apart.
void setBackground(QWidget* widget, const QColor& colour, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

constexpr int PanelWidth = 7455;
constexpr int PanelHeight = 3855;
constexpr int ClientWidth = 8190;
constexpr int ClientHeight = 4500;

const char* const BackTooltip = "Click here to return to the main menu.";
const char* const RulesTooltip
    = "Click here to learn the rules/regulations of this lottery system.";
const char* const ZelvoTooltip = "Click here to add/remove zelvo from the number generation.";
const char* const GenerateTooltip = "Click here to generate your lotto numbers.";

QString name(std::string_view view)
{
    return QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size()));
}

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The design's key codes of the keys the window is given, from Qt's; 0 for
// a key that has none here.
int designKeyCode(Qt::Key key)
{
    struct KeyCode {
        Qt::Key key;
        int code;
    };
    static constexpr KeyCode Codes[] = {
        { Qt::Key_Escape, 27 },
    };
    for (const KeyCode& entry : Codes) {
        if (entry.key == key)
            return entry.code;
    }
    return 0;
}

// A game's artwork, drawn at the size of its picture.
QPixmap artwork(const GameLayout& layout, const QWidget* picture, qreal dpr)
{
    return Artwork::pixmap(name(layout.artwork), picture->size(), dpr);
}

} // namespace

frmmain::frmmain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(Product::name());
    setWindowIcon(Artwork::icon(QStringLiteral("program.svg")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DesignFont::standard());
    WindowAccessibility::showFramesAsGroups();

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    setBackground(m_client, DarkGreen, Qt::black);
    m_client->setFixedSize(Twips::size(ClientWidth, ClientHeight));
    setCentralWidget(m_client);

    createMenus();
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new QFrame(m_client);
        panel->setObjectName(ControlArray::name(QStringLiteral("fraMenu"), i));
        panel->setFrameShape(QFrame::NoFrame);
        setBackground(panel, PanelGreen, Qt::black);
        panel->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), 9.75, true));
        panel->resize(Twips::size(PanelWidth, PanelHeight));
        panel->setVisible(i == 0);
        panel->setAccessibleName(
            i == 0 ? QStringLiteral("Game menu") : name(GameCatalogue[i - 1].name));
        m_panels[i] = panel;
    }
    createMenuPanel();
    // The window opens with the focus on the first picture.
    m_pictures[0]->setFocus(Qt::OtherFocusReason);
    for (const GameInfo& game : GameCatalogue) {
        if (game.drawsNumbers())
            createGamePanel(game, layoutOf(game.id));
        else
            createCustomPanel(game, layoutOf(game.id));
    }

    // The window's size follows its fixed client area and menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window opens on the primary screen, where the splash opened.
    fitScreen(QApplication::primaryScreen());
    ButtonKeys::install(this);
    // Escape is the window's, whichever of its controls has the focus; an
    // open menu, the menu bar while it has the keyboard, or a box takes it
    // first, as Qt leaves a window's shortcut to them.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this,
        [this] { Form_KeyDown(designKeyCode(Qt::Key_Escape), 0); });

    Form_Load();
}

void frmmain::createMenus()
{
    auto addMenu = [this](QMenu* parentMenu, const char* objectName, const char* caption) {
        QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(QString::fromUtf8(caption))
                                            : menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(objectName));
        menu->menuAction()->setObjectName(
            QString::fromLatin1(objectName) + QStringLiteral("Action"));
        return menu;
    };

    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    QMenu* internet = addMenu(file, "mnuFileInternet", "&Internet");
    addMenuItem(internet, MainMenu::InternetResult, "mnuInternetResult", "Ruvud Result's Site.");
    addMenuItem(internet, MainMenu::InternetEverWon, "mnuFileInternetEverWon",
        "Check if your lotto numbers have ever won!");
    addMenuItem(internet, MainMenu::InternetAnalysis, "mnuFileInternetAnalysis",
        "Perform Advanced Analysis On Past Results!");
    addMenuItem(
        internet, MainMenu::InternetZodiac, "mnuFileInternetZodiac", "Zodiac Lottery Picker!");
    addMenuItem(internet, MainMenu::CndInfo, "mnuFileCndInfo", "Canadian Lottery Information!");
    addMenuItem(file, MainMenu::FileZelvo, "mnuFileZelvo", "&Add/Remove Zelvo");
    addMenuItem(file, MainMenu::FilePrint, "mnuPrint", "&Print");
    addMenuItem(file, MainMenu::FileExit, "mnuFileExit", "E&xit");
    QMenu* about = addMenu(nullptr, "mnuAbout", "&About");
    addMenuItem(about, MainMenu::AboutHelp, "mnuAboutHelp", "Help");
    addMenuItem(about, MainMenu::AboutAbout, "mnuAboutAbout", "&About...");
}

void frmmain::addMenuItem(
    QMenu* menu, MainMenu item, const char* objectName, std::string_view caption)
{
    auto* action = new QAction(text(caption), this);
    action->setObjectName(QString::fromLatin1(objectName));
    menu->addAction(action);
    m_menuItems[static_cast<int>(item)] = action;
}

void frmmain::createMenuPanel()
{
    QFrame* panel = m_panels[0];
    const QFont titleFont = DesignFont::make(QStringLiteral("Imprint MT Shadow"), 18);
    m_title = DesignLabel::make(panel, QStringLiteral("lbltitle"),
        QStringLiteral("Choose a lotto system from below!"), titleFont, 0, 240, 5235, 420,
        DesignLabel::Size::FitsText);

    const qreal dpr = devicePixelRatioF();
    // The pictures are numbered from 0, the games from 1.
    for (const GameInfo& game : GameCatalogue) {
        const int i = game.id - 1;
        const GameLayout& layout = layoutOf(game.id);
        auto* picture = new ClickableLabel(panel);
        picture->setObjectName(ControlArray::name(QStringLiteral("imgpic"), i));
        Twips::place(picture, layout.menuPicture);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setPixmap(artwork(layout, picture, dpr));
        picture->setToolTip(text(layout.menuTooltip));
        picture->setAccessibleName(name(game.name));
        picture->setAccessibleDescription(picture->toolTip());
        // Pressed to open its game: a reader offers it as a button.
        picture->setAccessibleRole(QAccessible::Button);
        picture->setFrameShape(QFrame::NoFrame);
        picture->setMouseTracking(true);
        // The keyboard reaches the pictures too (a click opens the game
        // without giving the picture the focus); the focused one is marked
        // by the same frame as the one under the mouse. The arrow keys move
        // through them in reading order, as Tab and Shift+Tab do, round from
        // the last to the first.
        picture->setFocusPolicy(Qt::TabFocus);
        picture->setFocusMark(false);
        picture->setArrowKeysMoveFocus(true);
        const auto index = static_cast<std::int16_t>(i);
        connect(picture, &ClickableLabel::mouseMoved, this, [this, index] {
            m_frameFollowsKeys = false;
            HighlightPicture(index);
        });
        connect(
            picture, &ClickableLabel::focusEntered, this, [this, index](Qt::FocusReason reason) {
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                    m_frameFollowsKeys = true;
                    HighlightPicture(index);
                }
            });
        connect(picture, &ClickableLabel::clicked, this, [this, index] { imgpic_Click(index); });
        if (i > 0)
            setTabOrder(m_pictures[i - 1], picture);
        m_pictures[i] = picture;
    }

    auto* custom = new ClickableLabel(panel);
    custom->setObjectName(QStringLiteral("Label1"));
    custom->setFont(titleFont);
    custom->setText(QStringLiteral("Custom"));
    Twips::place(custom, 5400, 3120, 1215, 420);
    custom->adjustSize();
    custom->setToolTip(text(layoutOf(customGame().id).menuTooltip));
    connect(custom, &ClickableLabel::clicked, this, &frmmain::Label1_Click);
}

QAbstractButton* frmmain::createButton(QFrame* panel, const QString& array, std::int16_t index,
    const QString& caption, int left, int top, int width, int height, bool bold,
    const QString& tooltip)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(ControlArray::name(array, index));
    button->setFont(bold ? DesignFont::make(QStringLiteral("MS Sans Serif"), 8.25, true)
                         : DesignFont::standard());
    Twips::place(button, left, top, width, height);
    button->setToolTip(tooltip);
    button->setAutoDefault(false);
    followFocus(button);
    return button;
}

QAbstractButton* frmmain::createBackButton(QFrame* panel, std::int16_t index)
{
    auto* button = new QToolButton(panel);
    button->setObjectName(ControlArray::name(QStringLiteral("cmdback"), index));
    button->setText(QStringLiteral("&Back"));
    button->setIcon(Artwork::icon(QStringLiteral("back.svg")));
    // The button is lower than the icon and its caption: the icon is drawn
    // smaller so that both fit.
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(DesignFont::standard());
    button->setFocusPolicy(Qt::StrongFocus);
    Twips::place(button, 120, 3240, 1455, 495);
    button->setToolTip(QString::fromUtf8(BackTooltip));
    followFocus(button);
    // The button itself is the connection's context: a reader would list a
    // window given as context as the window the button controls.
    connect(button, &QAbstractButton::clicked, button, [this, index] { cmdback_Click(index); });
    return button;
}

ClickableLabel* frmmain::createLogo(QFrame* panel, const GameLayout& layout)
{
    auto* logo = new ClickableLabel(panel);
    logo->setObjectName(name(layout.logoName));
    Twips::place(logo, layout.logo);
    logo->setPixmap(artwork(layout, logo, devicePixelRatioF()));
    return logo;
}

void frmmain::createGamePanel(const GameInfo& game, const GameLayout& layout)
{
    GamePanel& controls = m_gamePanels[game.id - 1];
    QFrame* panel = m_panels[game.id];
    controls.frame = panel;

    QAbstractButton* back = createBackButton(panel, game.id);
    QAbstractButton* rules
        = createButton(panel, QStringLiteral("cmdrules"), game.id, QStringLiteral("&Rules"), 120,
            layout.rulesTop, 1455, 375, false, QString::fromUtf8(RulesTooltip));
    controls.back = back;
    controls.rules = rules;
    createCommandButtons(controls, layout);
    setTabOrder(back, controls.clear);
    setTabOrder(controls.clear, controls.generate);
    setTabOrder(controls.generate, controls.zelvo);
    setTabOrder(controls.zelvo, rules);

    // The result label only points at the logo; its background is the panel's.
    controls.result = DesignLabel::make(panel, name(layout.resultLabel), text(layout.resultCaption),
        DesignFont::standard(), 1680, 240, 4695, 255);

    ClickableLabel* logo = createLogo(panel, layout);
    logo->setToolTip(text(layout.logoTooltip));
    logo->setAccessibleName(name(game.name) + QStringLiteral(" results"));
    logo->setAccessibleDescription(logo->toolTip());
    logo->setAccessibleRole(QAccessible::Button);
    logo->setCursor(Qt::PointingHandCursor);
    // The logo comes last on its panel: Rules, then the logo, then Back.
    logo->setFocusPolicy(Qt::TabFocus);
    setTabOrder(rules, logo);
    setTabOrder(logo, back);
    controls.logo = logo;

    createNumberFrame(controls, game, layout);
    controls.status = createStatusLabel(panel, layout);
}

void frmmain::createNumberFrame(GamePanel& controls, const GameInfo& info, const GameLayout& layout)
{
    // The font before the title: a title set first is measured in a font
    // that nothing shows.
    auto* frame = new QGroupBox(controls.frame);
    frame->setObjectName(name(layout.numberFrame));
    frame->setFont(DesignFont::standard());
    frame->setTitle(name(layout.frameCaption));
    // The frame's background is the desktop's window colour, the nearest
    // role to an active window border.
    setBackground(frame, QApplication::palette().color(QPalette::Active, QPalette::Window),
        QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    Twips::place(frame, layout.frameLeft, layout.frameTop, layout.frameWidth, 1095);
    const QFont numberFont = DesignFont::make(QStringLiteral("Bradley Hand ITC"), 20.25, true);
    for (int k = 0; k < info.count; ++k) {
        auto* label = new QLabel(frame);
        label->setObjectName(ControlArray::name(name(layout.numberLabels), k));
        label->setFont(numberFont);
        label->setFrameShape(QFrame::Box);
        label->setFrameShadow(QFrame::Plain);
        label->setAlignment(Qt::AlignCenter);
        setBackground(label, QApplication::palette().color(QPalette::Button),
            QApplication::palette().color(QPalette::ButtonText));
        label->setAccessibleDescription(
            QStringLiteral("%1 number %2 of %3").arg(name(info.name)).arg(k + 1).arg(info.count));
        Twips::place(label, layout.firstNumberLeft + 720 * k, 360, 300, 570);
        NumberLabel::show(label, NumberLabel::Placeholder);
        controls.numbers.push_back(label);
    }
}

QLabel* frmmain::createStatusLabel(QFrame* panel, const GameLayout& layout)
{
    auto* status = DesignLabel::make(panel,
        ControlArray::name(QStringLiteral("lblZelvoStatus"), layout.statusIndex),
        QStringLiteral("These numbers are filled with Zelvo."),
        DesignFont::make(QStringLiteral("Jokerman"), 14.25), layout.statusLeft, layout.statusTop,
        5205, 420);
    status->setAlignment(Qt::AlignCenter);
    status->hide();
    // Sized to its text when Generate first shows it.
    AutoSize::fit(status);
    return status;
}

void frmmain::createCommandButtons(GamePanel& controls, const GameLayout& layout)
{
    QFrame* panel = controls.frame;
    controls.zelvo = createButton(panel, QStringLiteral("cmdAddZelvo"), layout.statusIndex,
        QStringLiteral("&Add/Remove Zelvo"), 2640, 3360, 2055, 375, true,
        QString::fromUtf8(ZelvoTooltip));
    controls.generate = createButton(panel, QStringLiteral("cmdgenerate"), layout.game,
        QStringLiteral("&Generate"), 4800, 3360, 1215, 375, true,
        QString::fromUtf8(GenerateTooltip));
    controls.clear = createButton(panel, QStringLiteral("cmdclear"), layout.game,
        QStringLiteral("&Clear"), 6120, 3360, 1215, 375, true, QString());
}

void frmmain::createCustomPanel(const GameInfo& game, const GameLayout& layout)
{
    GamePanel& controls = m_gamePanels[game.id - 1];
    QFrame* panel = m_panels[game.id];
    controls.frame = panel;
    controls.logo = createLogo(panel, layout);
    controls.logo->setAccessibleName(name(game.name));

    DesignLabel::make(panel, QStringLiteral("Label2"), QStringLiteral("Custom"),
        DesignFont::make(QStringLiteral("Imprint MT Shadow"), 18), 120, 840, 1215, 420,
        DesignLabel::Size::FitsText);

    controls.back = createBackButton(panel, game.id);
    createCommandButtons(controls, layout);
    setTabOrder(controls.back, controls.zelvo);
    setTabOrder(controls.zelvo, controls.generate);
    setTabOrder(controls.generate, controls.clear);

    controls.status = createStatusLabel(panel, layout);
}

void frmmain::followFocus(QAbstractButton* button)
{
    // The pointer moving over a button gives it the focus (eventFilter); the
    // button sees every move over it, as the pictures do, and tells the
    // window where the moves that the toolkit sends it on its own were.
    button->setMouseTracking(true);
    button->installEventFilter(this);
}

int frmmain::visiblePanel() const
{
    for (int i = 0; i < PanelCount; ++i) {
        if (!m_panels[i]->isHidden())
            return i;
    }
    return -1;
}

std::int32_t frmmain::halfOf(float twips)
{
    // Rounded to nearest with halves to even (the default rounding mode),
    // then halved toward zero.
    const auto whole = static_cast<std::int32_t>(std::nearbyint(twips));
    return whole / 2;
}

std::int32_t frmmain::centredOffset(float outer, float inner)
{
    return halfOf(outer) - halfOf(inner);
}

void frmmain::Form_Load()
{
    Ruvud::gZelvoAdded = false;
    const auto innerWidth = static_cast<float>(Twips::width(m_client));
    const auto innerHeight = static_cast<float>(Twips::height(m_client));
    for (QFrame* panel : m_panels) {
        const std::int32_t left
            = centredOffset(innerWidth, static_cast<float>(Twips::width(panel)));
        const std::int32_t top
            = centredOffset(innerHeight, static_cast<float>(Twips::height(panel)));
        Twips::move(panel, left, top);
        const std::int32_t titleLeft = centredOffset(
            static_cast<float>(Twips::width(panel)), static_cast<float>(Twips::width(m_title)));
        Twips::move(m_title, titleLeft, Twips::top(m_title));
    }
}

// Qt tells a screen reader that a panel now shows, but not that it and the
// controls on it are visible now: a reader that keeps what it read of them
// while the panel was hidden (Orca does) takes them for hidden still, and
// its review of the window skips them. Their accessible objects are made
// anew (under new names on the bus), so a reader reads them as they are.
void frmmain::tellReadersShown(QWidget* panel)
{
    if (!QAccessible::isActive())
        return;
    QWidgetList controls = panel->findChildren<QWidget*>();
    controls.prepend(panel);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue;
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(control))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

void frmmain::HighlightPicture(std::int16_t Index)
{
    for (int i = 0; i < static_cast<int>(m_pictures.size()); ++i) {
        if (i != Index)
            m_pictures[i]->setFrameShape(QFrame::NoFrame);
    }
    if (Index >= 0 && Index < static_cast<int>(m_pictures.size())) {
        m_pictures[Index]->setFrameShape(QFrame::Box);
        m_pictures[Index]->setFrameShadow(QFrame::Plain);
    }
}

void frmmain::imgpic_Click(std::int16_t Index)
{
    // Picture i shows game i + 1.
    const GameInfo* game = findGame(static_cast<GameId>(Index + 1));
    if (game == nullptr)
        return;
    if (!game->drawsNumbers()) {
        Label1_Click();
        return;
    }
    m_panels[0]->hide();
    m_panels[game->id]->show();
    tellReadersShown(m_panels[game->id]);
    m_lastPicture = Index;
    focusFirstButton(game->id);
}

void frmmain::focusFirstButton(int panel)
{
    // Back: the first in each panel's tab order.
    if (panel >= 1)
        this->panel(static_cast<GameId>(panel)).back->setFocus(Qt::OtherFocusReason);
}

void frmmain::Label1_Click()
{
    Beep::sound();
    MessageBox::information(
        this, QStringLiteral("This is comming in the next version."), QStringLiteral("Info."));
}

void frmmain::cmdback_Click(std::int16_t)
{
    const bool fromGame = visiblePanel() != 0;
    for (QFrame* panel : m_panels)
        panel->hide();
    m_panels[0]->show();
    if (fromGame)
        tellReadersShown(m_panels[0]);
    // The focus never stays on the panel just left: it goes to the picture
    // of that game.
    if (fromGame) {
        ClickableLabel* picture = m_pictures[m_lastPicture];
        if (m_frameFollowsKeys)
            HighlightPicture(m_lastPicture);
        picture->setFocus(Qt::OtherFocusReason);
    }
}

void frmmain::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == 27)
        cmdback_Click(1);
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // The window never closes this way.
    event->ignore();
}

void frmmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The platform window exists from the first showing on (and is made
    // anew only while the window is hidden).
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    if (!m_placed) {
        m_placed = true;
        centreOnScreen();
    }
}

void frmmain::centreOnScreen()
{
    // The screen the splash opened on, whatever screen lies under the
    // window's first position.
    WindowPlacement::centreOnScreen(this, QApplication::primaryScreen());
}

void frmmain::fitScreen(const QScreen* screen)
{
    // On a screen too small for the window (or at a large scale) the window
    // takes what the screen has room for and its client area scrolls inside
    // it, laid out as designed.
    const QSize room = WindowPlacement::room(this, screen);
    const QSize designed = sizeHint();
    if (centralWidget() != m_client
        || (designed.width() <= room.width() && designed.height() <= room.height()))
        return;
    const int menu = menuBar() != nullptr ? menuBar()->sizeHint().height() : 0;
    takeCentralWidget();
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("clientScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // the controls take the focus, as designed
    area->setWidget(m_client);
    setCentralWidget(area);
    // The window's layout sizes the window to its client area.
    area->setFixedSize(m_client->size().boundedTo(room - QSize(0, menu)));
}

QAbstractButton* frmmain::shownAddZelvoButton() const
{
    const int panel = visiblePanel();
    QAbstractButton* button = panel >= 1 ? this->panel(static_cast<GameId>(panel)).zelvo : nullptr;
    return button != nullptr && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// "&Add/Remove Zelvo" and the "&About" menu share Alt+A. Left to the
// shortcut map, the two would take turns: one press only gives the button
// the focus, the next opens the menu. Where the button can be pressed, the
// window claims the key from the shortcut map (it then comes as a key press
// and reaches the window through the control with the focus, which has no
// use for it); elsewhere it stays the menu's.
static bool isAltA(const QKeyEvent* key)
{
    return key->key() == Qt::Key_A && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool frmmain::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isAltA(static_cast<QKeyEvent*>(event))
        && shownAddZelvoButton() != nullptr) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

void frmmain::keyPressEvent(QKeyEvent* event)
{
    QAbstractButton* button = isAltA(event) ? shownAddZelvoButton() : nullptr;
    if (button == nullptr) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    // As a button's own access key does: the focus, then a click.
    button->setFocus(Qt::ShortcutFocusReason);
    button->animateClick();
}

// Where the pointer was at each mouse event that reached this window (an event
// passed on to a parent comes again from the same place, and is no move).
// Returns whether it moved.
bool frmmain::pointerAt(const QPointF& at)
{
    const bool moved = !m_lastPointer || *m_lastPointer != at;
    m_lastPointer = at;
    return moved;
}

// Focus follows the mouse over the panel buttons, when it moves: a button that
// appears under a resting pointer, or a move that the toolkit sends on its own
// after a box has closed, is no move. Every move of the pointer over the
// window passes its platform window once, before it reaches a widget; those
// the toolkit makes up go to the widget straight away.
void frmmain::pointerMovedOverWindow(const QMouseEvent* move)
{
    const QPointF at = move->globalPosition();
    if (!pointerAt(at) || move->buttons() != Qt::NoButton
        || QApplication::activePopupWidget() != nullptr || QWidget::mouseGrabber() != nullptr)
        return;
    auto* button = qobject_cast<QAbstractButton*>(childAt(mapFromGlobal(at.toPoint())));
    if (button != nullptr && button->isVisible() && button->isEnabled() && !button->hasFocus())
        button->setFocus(Qt::MouseFocusReason);
}

bool frmmain::eventFilter(QObject* watched, QEvent* event)
{
    const bool pointer = event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (watched == windowHandle() && event->type() == QEvent::MouseMove)
        pointerMovedOverWindow(static_cast<QMouseEvent*>(event));
    else if (pointer)
        // A press or release, or an event sent to a button straight away.
        pointerAt(static_cast<QMouseEvent*>(event)->globalPosition());
    return QMainWindow::eventFilter(watched, event);
}
