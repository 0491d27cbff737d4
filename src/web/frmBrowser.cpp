#include "frmBrowser.h"

#include "shell/artwork.h"
#include "platform/announcer.h"
#include "platform/buttonkeys.h"
#include "platform/caption.h"
#include "platform/designfont.h"
#include "platform/failure.h"
#include "platform/ruvud.h"
#include "browserpage.h"
#include "platform/twips.h"
#include "platform/windowplacement.h"
#include "webbrowser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QListView>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Design lengths, in twips.
constexpr int ClientLeft = 3060;
constexpr int ClientTop = 3345;
constexpr int ClientWidth = 6540;
constexpr int ClientHeight = 5130;
constexpr int ToolBarHeight = 540;
constexpr int AddressTop = 540;
constexpr int AddressHeight = 675;
constexpr int PageLeft = 50;
constexpr int PageTop = 1215;

constexpr int TimerInterval = 5; // milliseconds

const char* const KeyProperty = "key";

// The toolbar's buttons, left to right: what the button does, its key in the
// design, its picture (our own drawings; their background is transparent
// where the design's image list masks out silver), its tooltip and the keys
// that press it.
struct ToolButtonRow {
    frmBrowser::ToolButton button;
    const char* key;
    const char* image;
    const char* toolTip;
    QList<QKeySequence> shortcuts;
};

const QList<ToolButtonRow>& toolButtons()
{
    using Button = frmBrowser::ToolButton;
    static const QList<ToolButtonRow> rows {
        { Button::Back, "Back", "browser_back", "Back", { QKeySequence(Qt::ALT | Qt::Key_Left) } },
        { Button::Forward, "Forward", "browser_forward", "Forward",
            { QKeySequence(Qt::ALT | Qt::Key_Right) } },
        { Button::Stop, "Stop", "browser_stop", "Stop", { QKeySequence(Qt::Key_Escape) } },
        { Button::Refresh, "Refresh", "browser_refresh", "Refresh",
            { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) } },
        { Button::Home, "Home", "browser_home", "Home", { QKeySequence(Qt::ALT | Qt::Key_Home) } },
        { Button::Search, "Search", "browser_search", "Search", {} },
    };
    return rows;
}

int clampedPixels(float twips)
{
    return std::max(0, Twips::toPixels(twips));
}

// The drop-down shows the start of each address only, so that it opens at
// once however long the addresses are; the entry itself keeps all of it.
class ShortEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        constexpr int Shown = 300;
        if (option->text.size() > Shown)
            option->text = option->text.left(Shown) + QChar(0x2026);
    }
};

// The address box. An editable combo box also reports a choice when editing
// ends (Enter, or the focus leaving) on a text that is in the list; that
// would navigate without Enter, and twice with it. Editing ends only inside
// these two handlers, so a report made while one of them runs is not a
// choice.
//
// While the user edits the box's text, the page's changes of address leave
// it alone: Escape, or the focus going elsewhere, brings the page's address
// back.
class AddressBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    bool endingEdit() const { return m_endingEdit; }

    // The user has changed the text and is still at it.
    bool beingEdited() const { return hasFocus() && lineEdit()->isModified(); }

    // The text shows the current entry again, the page's address.
    void revert()
    {
        lineEdit()->setText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
        lineEdit()->selectAll();
    }

protected:
    bool event(QEvent* event) override
    {
        // Escape on an edited text takes the edit back rather than stopping
        // the page.
        if (event->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && lineEdit()->isModified()) {
            event->accept();
            return true;
        }
        return QComboBox::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && lineEdit()->isModified()) {
            revert();
            event->accept();
            return;
        }
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QScopedValueRollback<bool> ending(m_endingEdit, m_endingEdit || enter);
        QComboBox::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        const QScopedValueRollback<bool> ending(m_endingEdit, true);
        QComboBox::focusOutEvent(event);
        // The list opening, or another window coming forward, is no leaving.
        if (lineEdit()->isModified() && event->reason() != Qt::PopupFocusReason
            && event->reason() != Qt::ActiveWindowFocusReason)
            revert();
    }

private:
    bool m_endingEdit = false;
};

} // namespace

frmBrowser::frmBrowser(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont::standard());
    setWindowTitle(QString());

    createToolBar();
    createAddressBar();
    createPageArea();

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    timTimer->setInterval(TimerInterval);
    connect(timTimer, &QTimer::timeout, this, [this] { timTimer_Timer(); });

    setGeometry(Twips::rect(ClientLeft, ClientTop, ClientWidth, ClientHeight));
    ButtonKeys::install(this);
    // The window opens with the focus in the address box, as before the
    // toolbar buttons became Tab stops.
    cboAddress->setFocus(Qt::OtherFocusReason);
}

frmBrowser::~frmBrowser() = default;

void frmBrowser::createToolBar()
{
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setIconSize(QSize(24, 24));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    for (const ToolButtonRow& row : toolButtons()) {
        imlIcons.append(Artwork::icon(QStringLiteral("%1.svg").arg(QLatin1String(row.image))));
        const QString key = QLatin1String(row.key);
        QAction* action = tbToolBar->addAction(imlIcons.last(), key);
        action->setObjectName(QStringLiteral("tbToolBar_") + key);
        action->setProperty(KeyProperty, key);
        action->setData(static_cast<int>(row.button));
        action->setToolTip(QLatin1String(row.toolTip));
        // The desktop's usual browser keys press the buttons from anywhere in
        // the window; the buttons are Tab stops as well.
        action->setShortcuts(row.shortcuts);
        if (QWidget* widget = tbToolBar->widgetForAction(action))
            widget->setFocusPolicy(Qt::TabFocus);
    }
    connect(tbToolBar, &QToolBar::actionTriggered, this,
        [this](QAction* clicked) { tbToolBar_ButtonClick(clicked); });
    createAddressKeys();
}

void frmBrowser::createAddressKeys()
{
    // Ctrl+L and Alt+D go to the address box with its text selected, as the
    // label's Alt+A does.
    auto* address = new QAction(this);
    address->setObjectName(QStringLiteral("focusAddress"));
    address->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_D) });
    connect(address, &QAction::triggered, this, [this] { focusAddress(); });
    addAction(address);
}

void frmBrowser::focusAddress()
{
    cboAddress->setFocus(Qt::ShortcutFocusReason);
    // Also when the box had the focus already and so gets no focus event.
    cboAddress->lineEdit()->selectAll();
}

void frmBrowser::createAddressBar()
{
    picAddress = new QWidget(this);
    picAddress->setObjectName(QStringLiteral("picAddress"));

    auto* box = new AddressBox(picAddress);
    cboAddress = box;
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    // The list changes only through the window itself, and a typed address is
    // taken as typed.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->setCompleter(nullptr);
    cboAddress->setMaxVisibleItems(12);
    cboAddress->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboAddress->setMinimumContentsLength(10);
    // An address as long as the engine takes, and one more character, so
    // that a longer one is refused rather than cut.
    cboAddress->lineEdit()->setMaxLength(WebBrowser::MaxAddressLength + 1);
    if (auto* list = qobject_cast<QListView*>(cboAddress->view()))
        list->setUniformItemSizes(true);
    cboAddress->view()->setItemDelegate(new ShortEntryDelegate(cboAddress->view()));
    cboAddress->view()->setTextElideMode(Qt::ElideNone);
    Twips::place(cboAddress, 45, 300, 3795, 315);
    cboAddress->installEventFilter(this);
    // A navigation starts from a choice in the list or from Enter, nowhere
    // else.
    connect(cboAddress, &QComboBox::activated, this, [this, box](int) {
        if (!box->endingEdit())
            cboAddress_Click();
    });

    lblAddress = new QLabel(picAddress);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setBuddy(cboAddress);
    Caption::setLabel(lblAddress, QStringLiteral("&Address:"));
    // The label's access key selects the address, whether the box had the
    // focus or not.
    lblAddress->installEventFilter(this);
    Twips::place(lblAddress, 45, 60, 3075, 255);
}

void frmBrowser::createPageArea()
{
    // The page is drawn through OpenGL, so the window's native window must be
    // made for it. The engine adds its drawing widget only once the first
    // request is under way, after the window is shown; Qt would then end the
    // native window and make another, and the window manager would see the
    // window go and come back. An OpenGL widget that is never shown marks
    // the window as drawn that way from the start. Without OpenGL (no shared
    // context) the engine draws in software and the window stays as it is.
    if (const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        shared != nullptr && shared->isValid()) {
        auto* glMark = new QOpenGLWidget(this);
        glMark->setObjectName(QStringLiteral("glMark"));
        glMark->hide();
    }

    brwWebBrowser = new WebBrowser(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    // What a screen reader calls the page area.
    brwWebBrowser->setAccessibleName(QStringLiteral("Web page"));
    if (QWidget* view = brwWebBrowser->view())
        view->setAccessibleName(QStringLiteral("Web page"));
    Twips::place(brwWebBrowser, PageLeft, PageTop, 5393, 3734);
    connect(brwWebBrowser, &WebBrowser::downloadComplete, this,
        [this] { brwWebBrowser_DownloadComplete(); });
    connect(brwWebBrowser, &WebBrowser::navigateComplete, this,
        [this](const QString& url) { UpdateAddressList(url); });
    connect(brwWebBrowser, &WebBrowser::boxDone, this, [this] {
        if (m_closeAfterBox)
            QTimer::singleShot(0, this, [this] { close(); });
    });
}

QAction* frmBrowser::button(const QString& key) const
{
    for (QAction* action : tbToolBar->actions()) {
        if (action->property(KeyProperty).toString() == key)
            return action;
    }
    return nullptr;
}

// The toolbar and the address panel are docked at the top and follow the width.
void frmBrowser::dock()
{
    const int width = Twips::width(this);
    Twips::place(tbToolBar, 0, 0, width, ToolBarHeight);
    Twips::place(picAddress, 0, AddressTop, width, AddressHeight);
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dock();
    Form_Resize();
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    // The page waits inside its box; the window goes once the box is gone,
    // never from within it.
    if (brwWebBrowser->page()->boxOpen()) {
        m_closeAfterBox = true;
        brwWebBrowser->page()->cancelBox();
        event->ignore();
        return;
    }
    m_closeAfterBox = false;
    QWidget::closeEvent(event);
}

// The caption says what the window is doing ("Working...") and, once the
// page is there, which page it is. A screen reader hears each caption that
// the window takes while it is on screen, once.
void frmBrowser::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange)
        return;
    // A reader reads the caption the window shows with as it appears.
    const QString caption = windowTitle();
    const bool told = !caption.isEmpty() && caption != m_captionTold && isVisible();
    m_captionTold = caption;
    if (told)
        Announcer::say(this, caption);
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblAddress && event->type() == QEvent::Shortcut) {
        focusAddress();
        return true;
    }
    // The combo box has the focus and hands its keys on to its line edit.
    if (watched == cboAddress && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        qint16 keyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            keyAscii = 13;
        else if (!key->text().isEmpty())
            keyAscii = static_cast<qint16>(key->text().at(0).unicode());
        if (keyAscii != 0)
            cboAddress_KeyPress(keyAscii);
    }
    return QWidget::eventFilter(watched, event); // the box still gets the key
}

void frmBrowser::placeOnScreen()
{
    // The designed place is taken on the screen of the window the user is
    // in (the main window's, as a rule), from its top left corner; on a
    // screen too small for it the window takes what there is room for and
    // is moved inside the screen.
    QScreen* screen = WindowPlacement::screenFor(QApplication::activeWindow());
    if (screen == nullptr)
        return;
    const QRect designed = Twips::rect(ClientLeft, ClientTop, ClientWidth, ClientHeight);
    setGeometry(QRect(screen->geometry().topLeft() + designed.topLeft(),
        designed.size().boundedTo(WindowPlacement::room(this, screen))));
    WindowPlacement::keepOnScreen(this, screen);
}

void frmBrowser::Form_Load()
{
    placeOnScreen();
    show();
    // Once the desktop has framed it, with the frame it has.
    QTimer::singleShot(0, this, [this] {
        if (frameGeometry() != geometry())
            WindowPlacement::keepOnScreen(this, WindowPlacement::screenFor(this));
    });
    tbToolBar->repaint();
    Form_Resize();
    const float top = static_cast<float>(Twips::top(lblAddress))
        + static_cast<float>(Twips::height(lblAddress)) + 15.0f;
    Twips::move(cboAddress, 50, static_cast<int>(top));
    if (Ruvud::gStartURL.isEmpty())
        return;
    cboAddress->setEditText(Ruvud::gStartURL);
    cboAddress->addItem(cboAddress->currentText(), cboAddress->currentText());
    timTimer->start();
    // A start address that makes no address is dropped: the window stays
    // without a page, and the timer's next tick finds it idle.
    (void)brwWebBrowser->navigate(Ruvud::gStartURL);
}

void frmBrowser::goToStartAddress()
{
    if (Ruvud::gStartURL.isEmpty())
        return;
    BrowserPage* page = brwWebBrowser->page();
    if (page->boxOpen()) {
        // The page waits inside its box: it gets its answer first, and the
        // window goes on once that has unwound.
        connect(
            brwWebBrowser, &WebBrowser::boxDone, this,
            [this] { QTimer::singleShot(0, this, [this] { goToStartAddress(); }); },
            Qt::SingleShotConnection);
        page->cancelBox();
        return;
    }
    const QString address = Ruvud::gStartURL;
    mSkipAddressClick = true;
    listFirst(address, Typing::Replaced);
    mSkipAddressClick = false;
    timTimer->start();
    setWindowTitle(QStringLiteral("Working..."));
    (void)brwWebBrowser->navigate(address);
}

void frmBrowser::Form_Resize()
{
    const float width = static_cast<float>(Twips::width(this));
    const float height = static_cast<float>(Twips::height(this));
    const float addressBottom = static_cast<float>(Twips::top(picAddress))
        + static_cast<float>(Twips::height(picAddress));
    // Below zero while minimized or very small: clamped, never negative.
    cboAddress->resize(clampedPixels(width - 100.0f), cboAddress->height());
    brwWebBrowser->resize(clampedPixels(width - 100.0f), brwWebBrowser->height());
    brwWebBrowser->resize(brwWebBrowser->width(), clampedPixels(height - addressBottom - 100.0f));
}

void frmBrowser::brwWebBrowser_DownloadComplete()
{
    setWindowTitle(brwWebBrowser->locationName());
}

WebBrowser::Navigation frmBrowser::navigateToAddress()
{
    if (mSkipAddressClick)
        return WebBrowser::Navigation::requested();
    timTimer->start();
    // The text is sent: from now on the page's addresses show again.
    cboAddress->lineEdit()->setModified(false);
    return brwWebBrowser->navigate(addressInBox());
}

void frmBrowser::cboAddress_Click()
{
    // A choice in the list that makes no address goes to the failure report.
    if (const WebBrowser::Navigation navigation = navigateToAddress(); navigation.failed())
        Failure::report(navigation.failure());
}

void frmBrowser::cboAddress_KeyPress(qint16& KeyAscii)
{
    // From the Enter key, the same failure is dropped.
    if (KeyAscii == 13)
        (void)navigateToAddress();
}

void frmBrowser::timTimer_Timer()
{
    if (!brwWebBrowser->busy()) {
        timTimer->stop();
        setWindowTitle(brwWebBrowser->locationName());
    } else {
        setWindowTitle(QStringLiteral("Working..."));
    }
}

// Back on the first page and Forward on the last do nothing: the component
// goes only where its history has a page.
void frmBrowser::tbToolBar_ButtonClick(QAction* Button)
{
    timTimer->start();
    switch (static_cast<ToolButton>(Button->data().toInt())) {
    case ToolButton::Back:
        brwWebBrowser->goBack();
        break;
    case ToolButton::Forward:
        brwWebBrowser->goForward();
        break;
    case ToolButton::Refresh:
        brwWebBrowser->refresh();
        break;
    case ToolButton::Home:
        brwWebBrowser->goHome();
        break;
    case ToolButton::Search:
        brwWebBrowser->goSearch();
        break;
    case ToolButton::Stop:
        timTimer->stop();
        brwWebBrowser->stop();
        setWindowTitle(brwWebBrowser->locationName());
        break;
    }
}

void frmBrowser::UpdateAddressList(const QString& URL)
{
    (void)URL;
    // While a request is under way the caption reads "Working..." until the
    // timer finds the load ended.
    if (!timTimer->isActive())
        setWindowTitle(brwWebBrowser->locationName());
    const QString current = brwWebBrowser->locationURL();
    if (current.isEmpty() || current.size() > WebBrowser::MaxAddressLength)
        return; // no page yet, or more than an address can be: nothing to list
    mSkipAddressClick = true;
    listFirst(current);
    mSkipAddressClick = false;
}

void frmBrowser::listFirst(const QString& address, Typing typing)
{
    // What the user is typing stays as it is, the cursor and selection too.
    auto* box = static_cast<AddressBox*>(cboAddress);
    QLineEdit* edit = cboAddress->lineEdit();
    const bool keep = typing == Typing::Kept && box->beingEdited();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectedText().size();

    if (const int found = cboAddress->findData(address); found >= 0)
        cboAddress->removeItem(found);
    cboAddress->insertItem(0, WebBrowser::shownAddress(address), address);
    while (cboAddress->count() > MaxListedAddresses)
        cboAddress->removeItem(cboAddress->count() - 1); // the oldest falls off
    cboAddress->setCurrentIndex(0);
    if (!keep) {
        cboAddress->setEditText(cboAddress->itemText(0)); // also when 0 was selected already
        return;
    }
    edit->setText(typed);
    edit->setModified(true);
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

QString frmBrowser::addressInBox() const
{
    // An entry of the list shows a long address cut; as long as its text is
    // unchanged, the whole address is meant.
    const QString text = cboAddress->currentText();
    const int index = cboAddress->currentIndex();
    if (index >= 0 && text == cboAddress->itemText(index)) {
        if (const QVariant whole = cboAddress->itemData(index); whole.isValid())
            return whole.toString();
    }
    return text;
}
