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
#include "webbrowser.h"

#include <QAbstractItemView>
#include <QAction>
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
class AddressBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    bool endingEdit() const { return m_endingEdit; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QScopedValueRollback<bool> ending(m_endingEdit, m_endingEdit || enter);
        QComboBox::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        const QScopedValueRollback<bool> ending(m_endingEdit, true);
        QComboBox::focusOutEvent(event);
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

    // Our own drawings; their background is transparent where the design's
    // image list masks out silver.
    static const char* const images[] = { "browser_back", "browser_forward", "browser_stop",
        "browser_refresh", "browser_home", "browser_search" };
    static const char* const keys[] = { "Back", "Forward", "Stop", "Refresh", "Home", "Search" };
    for (int i = 0; i < 6; ++i) {
        imlIcons.append(Artwork::icon(QStringLiteral("%1.svg").arg(QLatin1String(images[i]))));
        const QString key = QLatin1String(keys[i]);
        QAction* action = tbToolBar->addAction(imlIcons.last(), key);
        action->setObjectName(QStringLiteral("tbToolBar_") + key);
        action->setProperty(KeyProperty, key);
        action->setToolTip(key);
    }
    connect(tbToolBar, &QToolBar::actionTriggered, this,
        [this](QAction* clicked) { tbToolBar_ButtonClick(clicked); });
    createToolBarKeys();
}

// The toolbar's buttons are Tab stops, and the desktop's usual browser keys
// press them from anywhere in the window.
void frmBrowser::createToolBarKeys()
{
    const struct {
        const char* key;
        QList<QKeySequence> keys;
    } keys[] = {
        { "Back", { QKeySequence(Qt::ALT | Qt::Key_Left) } },
        { "Forward", { QKeySequence(Qt::ALT | Qt::Key_Right) } },
        { "Stop", { QKeySequence(Qt::Key_Escape) } },
        { "Refresh", { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) } },
        { "Home", { QKeySequence(Qt::ALT | Qt::Key_Home) } },
    };
    for (const auto& entry : keys) {
        if (QAction* action = button(QLatin1String(entry.key)))
            action->setShortcuts(entry.keys);
    }
    for (QAction* action : tbToolBar->actions()) {
        if (QWidget* widget = tbToolBar->widgetForAction(action))
            widget->setFocusPolicy(Qt::TabFocus);
    }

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

void frmBrowser::Form_Load()
{
    show();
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
    listFirst(address);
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
    const QString key = Button->property(KeyProperty).toString();
    if (key == QLatin1String("Back")) {
        brwWebBrowser->goBack();
    } else if (key == QLatin1String("Forward")) {
        brwWebBrowser->goForward();
    } else if (key == QLatin1String("Refresh")) {
        brwWebBrowser->refresh();
    } else if (key == QLatin1String("Home")) {
        brwWebBrowser->goHome();
    } else if (key == QLatin1String("Search")) {
        brwWebBrowser->goSearch();
    } else if (key == QLatin1String("Stop")) {
        timTimer->stop();
        brwWebBrowser->stop();
        setWindowTitle(brwWebBrowser->locationName());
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

void frmBrowser::listFirst(const QString& address)
{
    if (const int found = cboAddress->findData(address); found >= 0)
        cboAddress->removeItem(found);
    cboAddress->insertItem(0, WebBrowser::shownAddress(address), address);
    while (cboAddress->count() > MaxListedAddresses)
        cboAddress->removeItem(cboAddress->count() - 1); // the oldest falls off
    cboAddress->setCurrentIndex(0);
    cboAddress->setEditText(cboAddress->itemText(0)); // also when 0 was selected already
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
