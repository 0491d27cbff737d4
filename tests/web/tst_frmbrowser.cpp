/*
 * Drives the real browser window against a local web server and checks its look, its caption, its
 * address list and its toolbar. A test usually calls open(), which sets the global start address,
 * builds the window and runs Form_Load(), then waits for a caption or for waitIdle() before it
 * acts with mouse or keys. The server is shared by the whole run, while the window and the message
 * recorder belong to one test and go in cleanup(), which also fails the test if a message box was
 * raised. DesignCheck reads the table BrowserDesign row by row and gathers the differences for a
 * single report.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <optional>
#include <QWebEnginePage>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

#include "loopbackserver.h"
#include "platform/failure.h"
#include "platform/product.h"
#include "platform/programexit.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "support/designtable.h"
#include "support/findchild.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "web/frmBrowser.h"
#include "web/webbrowser.h"

namespace {
// Upper limit in milliseconds for whatever depends on the engine. The waiting macros return as
// soon as their condition holds, so a high value costs time only when a test fails; it must stay
// well above LoopbackServer::SlowMs, which the slow page takes on purpose.
constexpr int Wait = 20000;
}

// QtTest runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data. The helpers stand in the plain private section so that they are
// not run as tests.
class TestFrmBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void design();
    void emptyStartAddress();
    void opensAtStartAddressWithBusyCaption();
    void pageWithoutTitleShowsItsAddress();
    void enterNavigates();
    void choosingListEntryNavigates();
    void addressBoxNavigatesOnlyOnChoiceOrEnter();
    void backOnFirstPage();
    void stopWhileLoading();
    void busyFollowsTheEngine();
    void linkInsidePage();
    void backAndForward();
    void homeAndSearch();
    void homeAndSearchDefaults();
    void keysOfTheWindow_data();
    void keysOfTheWindow();
    void resizeFollowsWindow_data();
    void resizeFollowsWindow();
    void tinyAndMinimizedWindow();
    void badInput_data();
    void badInput();
    void unreachableAddressShowsEnginePage();
    void failureRules();
    void offTheRecord();

private:
    frmBrowser* open(const QString& startUrl);
    void waitIdle(frmBrowser* window);
    void clickButton(frmBrowser* window, const QString& key);
    void clickLink(frmBrowser* window, const QString& id);
    // The title the engine holds, as opposed to the window's caption. The history test waits on it
    // to see that the page itself has changed before it compares the caption.
    static QString pageTitle(frmBrowser* window) { return window->brwWebBrowser->view()->title(); }
    static QStringList listOf(QComboBox* box);

    // Made once and owned by this object. Its list of requests grows over the whole run, so a test
    // that counts requests for a path must compare with the count it took beforehand.
    LoopbackServer* m_server = nullptr;
    // A guarded pointer, because the window can delete itself when closed, as offTheRecord()
    // expects. It is null from then on, and the delete in cleanup() does nothing.
    QPointer<frmBrowser> m_window;
    // Lives from init() to cleanup(), so a test sees only its own messages. A test that provokes a
    // message on purpose has to clear the recorder before it ends.
    MessageBoxRecorder* m_boxes = nullptr;
};

void TestFrmBrowser::initTestCase()
{
    // The Chromium engine does not start as root with its sandbox on. The variable has to be in
    // the environment before the engine starts, hence here, ahead of the first window.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    m_server = new LoopbackServer(this);
    // If this check fails, QtTest runs none of the tests, so they may rely on a listening server.
    QVERIFY(m_server->isListening());
}

void TestFrmBrowser::init()
{
    // The start address is a global and would otherwise carry over from one test to the next.
    Ruvud::gStartURL.clear();
    m_boxes = new MessageBoxRecorder;
}

void TestFrmBrowser::cleanup()
{
    // The window goes first, so that a message raised while it is being destroyed is still counted
    // below.
    delete m_window.data();
    // Nothing in the window may have raised a message (e.g. a failure report).
    QCOMPARE(m_boxes->count(), 0);
    delete m_boxes;
    m_boxes = nullptr;
    Ruvud::gStartURL.clear();
    // Undoes what homeAndSearch() set; homeAndSearchDefaults() runs after it and expects the
    // addresses of the build.
    WebBrowser::Testing::setHomePage(QString());
    WebBrowser::Testing::setSearchPage(QString());
}

// The order matters: Form_Load() works with the start address, so the global is set before it. The
// window is kept in m_window for cleanup() to delete. The function returns without waiting for the
// page, so callers wait for a caption or for idle themselves.
frmBrowser* TestFrmBrowser::open(const QString& startUrl)
{
    Ruvud::gStartURL = startUrl;
    m_window = new frmBrowser;
    m_window->Form_Load();
    return m_window;
}

// Idle: the caption's timer has found the load ended, and no load is under
// way. A history step can start a second load just after the first ended
// (seen with Qt 6.8 on a busy machine); that one is waited for too.
void TestFrmBrowser::waitIdle(frmBrowser* window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->timTimer->isActive() && !window->brwWebBrowser->busy(), Wait);
}

// Goes through a real mouse click on the widget the toolbar made for the action, so the wiring
// from button to action is tested too. The checks in this helper, as in the other helpers, return
// only from the helper when they fail; the calling test is marked failed but runs on.
void TestFrmBrowser::clickButton(frmBrowser* window, const QString& key)
{
    QAction* action = window->button(key);
    QVERIFY(action);
    auto* button = qobject_cast<QToolButton*>(window->tbToolBar->widgetForAction(action));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a link of the page with the mouse, as a user does.
void TestFrmBrowser::clickLink(frmBrowser* window, const QString& id)
{
    QWebEngineView* view = window->brwWebBrowser->view();
    QVariant where;
    // The script runs in the engine's own process and its result comes back later through the
    // callback, so the position has to be waited for. It returns the middle of the link: with left
    // 8, width 40, top 20 and height 16 the answer is [28, 28].
    view->page()->runJavaScript(
        QStringLiteral("(function(){ var r = document.getElementById('%1').getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(id),
        [&](const QVariant& result) { where = result; });
    QTRY_VERIFY_WITH_TIMEOUT(where.isValid(), Wait);
    const QVariantList xy = where.toList();
    // The script returns an array of two numbers; anything else means that the element was not
    // measured, and the click would have no position.
    QCOMPARE(xy.size(), 2);
    const QPoint point(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
    // The web view hands its input to an inner widget, which is its focus proxy. Mouse events sent
    // to the view itself would not reach the page, so the view serves only while there is no
    // proxy.
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
}

// Returns the entries from top to bottom, so that comparing the result checks order and duplicates
// as well as content.
QStringList TestFrmBrowser::listOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

namespace {

// What kind of control a row of the design is; each kind has its own checks.
enum class Kind { Window, ToolBar, ToolButton, Panel, Label, AddressBox, Page, Timer };

// One control of the design, as the design gives it. Unset fields are not
// designed. Lengths in twips, as the design writes them; where the load step or
// the layout changes a design value, the row holds the value after loading
// (the window at its design size, no start address).
struct DesignRow {
    const char* name;
    Kind kind;
    std::optional<QRect> twips = {}; // left, top, width, height
    std::optional<QString> caption = {}; // what the control shows
    bool standardFont = false; // MS Sans Serif 8.25, regular
    std::optional<QString> toolTip = {};
    std::optional<bool> visible = {};
    int position = 0; // toolbar buttons: 1 is the leftmost
    const char* image = nullptr; // toolbar buttons: our drawing of the designed image
    const char* accessKeyFocus = nullptr; // labels: the control Alt + access key focuses
};

// The fields are given by position. For the optional ones {} means not checked, while QString()
// means checked and expected empty: the caption of frmBrowser is compared, that of tbToolBar is
// not. The tool buttons must stay in the order of their positions, because DesignCheck compares
// each with the one before it.
const DesignRow BrowserDesign[] = {
    { "frmBrowser", Kind::Window, QRect(3060, 3345, 6540, 5130), QString(), true, {}, true },
    { "tbToolBar", Kind::ToolBar, QRect(0, 0, 6540, 540), {}, false, {}, true },
    { "tbToolBar_Back", Kind::ToolButton, {}, QString(), false, QStringLiteral("Back"), true, 1,
        "browser_back" },
    { "tbToolBar_Forward", Kind::ToolButton, {}, QString(), false, QStringLiteral("Forward"), true,
        2, "browser_forward" },
    { "tbToolBar_Stop", Kind::ToolButton, {}, QString(), false, QStringLiteral("Stop"), true, 3,
        "browser_stop" },
    { "tbToolBar_Refresh", Kind::ToolButton, {}, QString(), false, QStringLiteral("Refresh"), true,
        4, "browser_refresh" },
    { "tbToolBar_Home", Kind::ToolButton, {}, QString(), false, QStringLiteral("Home"), true, 5,
        "browser_home" },
    { "tbToolBar_Search", Kind::ToolButton, {}, QString(), false, QStringLiteral("Search"), true, 6,
        "browser_search" },
    { "picAddress", Kind::Panel, QRect(0, 540, 6540, 675), {}, false, {}, true },
    { "lblAddress", Kind::Label, QRect(45, 60, 3075, 255), QStringLiteral("&Address:"), true, {},
        true, 0, nullptr, "cboAddress" },
    // Moved at load to left 50, top 60 + 255 + 15; the layout gives it the
    // client width - 100.
    { "cboAddress", Kind::AddressBox, QRect(50, 330, 6440, 315), QString(), true, {}, true },
    // The layout: client width - 100, client height - (540 + 675) - 100.
    { "brwWebBrowser", Kind::Page, QRect(50, 1215, 6440, 3815), {}, false, {}, true },
    { "timTimer", Kind::Timer },
};

// Reads the design's rows against the live window; one line per difference.
class DesignCheck
{
public:
    explicit DesignCheck(frmBrowser& window)
        : m_window(window)
    {
    }

    // Notes a difference without comparing, for the cases where the caller has already found one.
    void differs(
        const char* name, const char* property, const QString& expected, const QString& actual)
    {
        m_out.differs(QLatin1String(name), property, expected, actual);
    }
    void expect(
        const char* name, const char* property, const QString& expected, const QString& actual)
    {
        m_out.check(QLatin1String(name), property, expected, actual);
    }
    void expect(const char* name, const char* property, bool expected, bool actual)
    {
        m_out.check(QLatin1String(name), property, expected, actual);
    }

    // Finds the live object of the row and runs the checks for the fields that are set. Tool
    // buttons are actions and timTimer is a timer, so widget is null for them; their rows must
    // leave twips and standardFont unset, since those branches use widget directly.
    void check(const DesignRow& row)
    {
        QObject* object = row.kind == Kind::Window
            ? static_cast<QObject*>(&m_window)
            : namedChild<QObject>(m_window, QLatin1String(row.name));
        auto* widget = qobject_cast<QWidget*>(object);
        checkKind(row, object);
        if (row.twips) {
            // A window's position is its client area's on the screen.
            const QString n = QLatin1String(row.name);
            // geometry() is relative to the parent widget. That is why lblAddress can have a top
            // of 60 although picAddress, the panel of the address row, starts at 540.
            const QRect r = widget->geometry();
            m_out.length(n, "Left", row.twips->x(), Twips::fromPixels(r.x()));
            m_out.length(n, "Top", row.twips->y(), Twips::fromPixels(r.y()));
            m_out.length(n, "Width", row.twips->width(), Twips::fromPixels(r.width()));
            m_out.length(n, "Height", row.twips->height(), Twips::fromPixels(r.height()));
        }
        if (row.caption)
            expect(row.name, "Caption", *row.caption, captionOf(row, object));
        if (row.standardFont) {
            Design::checkFont(m_out, QLatin1String(row.name), widget,
                Design::expectedFace(QStringLiteral("MS Sans Serif")), 8.25, false, false);
        }
        // A tool button's tip is held by its action, the tip of another control by the widget
        // itself.
        if (row.toolTip) {
            if (auto* action = qobject_cast<QAction*>(object))
                expect(row.name, "ToolTipText", *row.toolTip, action->toolTip());
            else
                expect(row.name, "ToolTipText", *row.toolTip, widget->toolTip());
        }
        if (row.visible) {
            // An action is not something on the screen, so the button that stands for it is looked
            // at. No button at all counts as not visible. isVisible() also needs the window to be
            // shown, which design() sees to before the checks.
            QWidget* shown = widget;
            if (auto* action = qobject_cast<QAction*>(object))
                shown = m_window.tbToolBar->widgetForAction(action);
            expect(row.name, "Visible", *row.visible, shown != nullptr && shown->isVisible());
        }
        if (row.accessKeyFocus)
            checkAccessKey(row, qobject_cast<QLabel*>(object));
    }

    const Design::Mismatches& differences() const { return m_out; }

private:
    // Gives the text a user sees, not the text that is stored: an action may carry a text that the
    // toolbar does not draw. A control without a caption counts as having an empty one.
    QString captionOf(const DesignRow& row, QObject* object) const
    {
        if (row.kind != Kind::ToolButton)
            return Design::captionOf(qobject_cast<QWidget*>(object)).value_or(QString());
        // An image-only button shows no text.
        return m_window.tbToolBar->toolButtonStyle() == Qt::ToolButtonIconOnly
            ? QString()
            : qobject_cast<QAction*>(object)->text();
    }

    // The class a control of the kind is made of; none where any will do.
    static const char* classOf(Kind kind)
    {
        static const std::pair<Kind, const char*> classes[] = {
            { Kind::ToolBar, "QToolBar" },
            { Kind::Label, "QLabel" },
            { Kind::AddressBox, "QComboBox" },
            { Kind::Page, "WebBrowser" },
            { Kind::Timer, "QTimer" },
        };
        for (const auto& [k, name] : classes) {
            if (k == kind)
                return name;
        }
        return nullptr;
    }

    // Holds the checks that make sense for one kind only. It also keeps state from row to row, the
    // right edge of the last tool button, so the result for a button depends on the rows before
    // it.
    void checkKind(const DesignRow& row, QObject* object)
    {
        const char* name = row.name;
        if (const char* expected = classOf(row.kind))
            expect(name, "kind", expected, object->metaObject()->className());
        switch (row.kind) {
        case Kind::Window: {
            const Qt::WindowFlags flags = m_window.windowFlags();
            expect(name, "top-level window", true, m_window.isWindow());
            expect(name, "owner", QString(),
                m_window.parentWidget() ? m_window.parentWidget()->objectName() : QString());
            expect(name, "MinButton", true, flags.testFlag(Qt::WindowMinimizeButtonHint));
            expect(name, "MaxButton", true, flags.testFlag(Qt::WindowMaximizeButtonHint));
            // A window of fixed size has equal minimum and maximum sizes, so any difference
            // between them means that it can be resized.
            expect(name, "sizable", true, m_window.minimumSize() != m_window.maximumSize());
            expect(name, "modal", false, m_window.isModal());
            // The attribute is set when an icon is given to this very widget. Asking for the icon
            // would not tell, since a window without its own reports the application's.
            expect(name, "Icon of its own", false, m_window.testAttribute(Qt::WA_SetWindowIcon));
            break;
        }
        case Kind::ToolBar: {
            auto* bar = qobject_cast<QToolBar*>(object);
            // The cast gives null when the object is of another class; the checks inside are then
            // left out instead of reading through a null pointer.
            if (bar != nullptr) {
                // A QToolBar can be moved and floated by default, so this passes only if the
                // window has switched both off.
                expect(name, "docked", false, bar->isMovable() || bar->isFloatable());
                expect(name, "image size", "24 x 24",
                    QStringLiteral("%1 x %2")
                        .arg(bar->iconSize().width())
                        .arg(bar->iconSize().height()));
            }
            break;
        }
        case Kind::ToolButton: {
            auto* action = qobject_cast<QAction*>(object);
            const QList<QAction*> actions = m_window.tbToolBar->actions();
            // Key and tool tip have the same text in this design, so the row's tool tip serves as
            // the expected key. It is the same word the tests pass to clickButton().
            expect(
                name, "Key", row.toolTip.value_or(QString()), action->property("key").toString());
            // indexOf() counts from 0 and gives -1 for an action that is not in the toolbar. With
            // 1 added, the leftmost button is at 1 and a missing one at 0, which matches no
            // designed position.
            expect(name, "position", QString::number(row.position),
                QString::number(actions.indexOf(action) + 1));
            // Left to right in the order of the positions.
            if (QWidget* button = m_window.tbToolBar->widgetForAction(action)) {
                // The first button has nothing to its left to compare with. QRect::right() is the
                // last pixel inside: a button at 0 with a width of 30 ends at 29, so the next one
                // may start at 30 and still pass.
                if (row.position > 1 && button->x() <= m_previousButtonRight)
                    differs(name, "place", "right of the button before it",
                        QStringLiteral("left %1 twips").arg(Twips::fromPixels(button->x())));
                m_previousButtonRight = button->geometry().right();
            }
            checkImage(row, action);
            break;
        }
        case Kind::Panel: {
            auto* frame = qobject_cast<QFrame*>(object);
            expect(name, "BorderStyle", "none",
                frame != nullptr && frame->frameShape() != QFrame::NoFrame ? "a frame" : "none");
            break;
        }
        case Kind::AddressBox: {
            auto* box = qobject_cast<QComboBox*>(object);
            if (box != nullptr) {
                expect(name, "editable", true, box->isEditable());
                // design() opens the window without a start address, and the list is empty only
                // then. With a start address that address is in the list as soon as the window is
                // loaded.
                expect(name, "list", QStringLiteral("empty"),
                    box->count() == 0 ? QStringLiteral("empty")
                                      : QStringLiteral("%1 entries").arg(box->count()));
            }
            break;
        }
        case Kind::Label:
        case Kind::Page:
            break;
        case Kind::Timer: {
            auto* timer = qobject_cast<QTimer*>(object);
            if (timer != nullptr) {
                // The timer runs only while a request is being followed, and here there was none.
                expect(name, "Enabled", false, timer->isActive());
                expect(name, "Interval", QStringLiteral("5"), QString::number(timer->interval()));
            }
            break;
        }
        }
    }

    // The button shows its own image of the image list, drawn at 24 x 24
    // with nothing of the silver mask colour left opaque.
    void checkImage(const DesignRow& row, QAction* action)
    {
        const char* name = row.name;
        // The row's position is used as an index into the list below, so a list of another length
        // is reported and the check ends before it could read past the end.
        if (m_window.imlIcons.size() != 6) {
            differs(name, "image list", "6 images", QString::number(m_window.imlIcons.size()));
            return;
        }
        // Compared pixel by pixel: newer toolkits also tell images of other
        // formats apart.
        const auto image = [](const QIcon& icon) {
            return icon.pixmap(24, 24).toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
        };
        const QImage shown = image(action->icon());
        // Positions count from 1 and the list from 0: the button at position 3, Stop, has to show
        // image 2 of the list.
        const QImage listed = image(m_window.imlIcons.at(row.position - 1));
        const QImage drawing
            = image(QIcon(QStringLiteral(":/artwork/%1.svg").arg(QLatin1String(row.image))));
        expect(name, "Image", QStringLiteral("image %1 of imlIcons").arg(row.position),
            shown == listed ? QStringLiteral("image %1 of imlIcons").arg(row.position)
                            : QStringLiteral("another image"));
        // A drawing that cannot be loaded gives a null image, and two null images compare equal.
        // The null test keeps a missing drawing from passing for a button that has no image
        // either.
        expect(name, "Image", QLatin1String(row.image),
            !drawing.isNull() && shown == drawing ? QLatin1String(row.image)
                                                  : QStringLiteral("another drawing"));
        expect(name, "image size", QStringLiteral("24 x 24"),
            QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height()));
        // Silver is red, green and blue at 192. Only fully opaque pixels count, so a blended edge
        // is accepted. The search ends at the first hit, which keeps the report at one line for
        // each button.
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.alpha() == 255 && c.red() == 192 && c.green() == 192 && c.blue() == 192) {
                    differs(name, "MaskColor", "silver transparent",
                        QStringLiteral("opaque silver at %1, %2").arg(x).arg(y));
                    return;
                }
            }
        }
    }

    void checkAccessKey(const DesignRow& row, QLabel* label)
    {
        QWidget* target = namedChild<QWidget>(m_window, QLatin1String(row.accessKeyFocus));
        // The buddy is the widget that Qt focuses for the label's access key. It is compared apart
        // from the key press below, so a report tells a missing link from a focus that did not
        // move.
        expect(row.name, "access key target", QLatin1String(row.accessKeyFocus),
            label->buddy() ? label->buddy()->objectName() : QString());
        // Alt and the underlined letter move the focus there.
        const QString caption = label->text();
        const int amp = caption.indexOf(u'&');
        // For "&Address:" the mark is at 0 and the letter is A. A caption with no mark, or with
        // the mark as its last character, has no letter to press and is reported instead.
        if (amp < 0 || amp + 1 >= caption.size()) {
            differs(row.name, "access key", "a marked letter", caption);
            return;
        }
        // Shortcuts are only handled in the active window, and activation is up to the window
        // system, so it has to be waited for.
        m_window.activateWindow();
        if (!QTest::qWaitFor([&] { return m_window.isActiveWindow(); }, 5000))
            differs(row.name, "window", "active", "not active");
        // Takes the focus off the target first. Were it there already, the check at the end would
        // pass without the key doing anything.
        m_window.setFocus();
        // The Qt key codes for the letters A to Z equal the codes of the capital letters, so 'A',
        // 0x41, is Qt::Key_A. A small letter has to be raised first to match.
        const QChar letter = caption.at(amp + 1).toUpper();
        QTest::keyClick(&m_window, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }, 5000);
        // The wait above only gives the focus time to move and its result is not used. Whether it
        // arrived is judged here, where the report can name the widget that has the focus instead.
        expect(row.name, "Alt+access key focus", QLatin1String(row.accessKeyFocus),
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                        : QStringLiteral("(none)"));
    }

    frmBrowser& m_window;
    Design::Mismatches m_out;
    // Right edge in pixels of the last tool button checked. It belongs to one pass over the table,
    // so a second pass needs a new DesignCheck.
    int m_previousButtonRight = -1;
};

} // namespace

// The window as designed, control by control, read from the live widgets.
void TestFrmBrowser::design()
{
    frmBrowser* window = open(QString());
    // Positions, visibility and focus are only settled once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    DesignCheck check(*window);
    for (const DesignRow& row : BrowserDesign)
        check.check(row);
    // Checked once after the loop, so that one run lists the differences of the whole design and
    // not just the first.
    QVERIFY2(check.differences().isEmpty(), check.differences().report().constData());
}

// Without a start address no request begins: the caption, the box and the timer stay at rest. The
// state is read twice, 100 ms apart, to catch something that starts late.
void TestFrmBrowser::emptyStartAddress()
{
    frmBrowser* window = open(QString());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString());
    QCOMPARE(window->cboAddress->currentText(), QString());
    QCOMPARE(window->cboAddress->count(), 0);
    QVERIFY(!window->timTimer->isActive());
    QVERIFY(window->brwWebBrowser->locationURL().isEmpty());
    QTest::qWait(100); // nothing is under way that could change it
    QCOMPARE(window->windowTitle(), QString());
    QVERIFY(window->brwWebBrowser->locationURL().isEmpty());
}

void TestFrmBrowser::opensAtStartAddressWithBusyCaption()
{
    const QString address = m_server->url("/slow");
    // Does by hand what open() does, because the recording of captions has to be connected between
    // building the window and Form_Load(). Otherwise the first change of caption could be missed.
    Ruvud::gStartURL = address;
    m_window = new frmBrowser;
    QStringList captions;
    connect(m_window, &QWidget::windowTitleChanged, this, [&](const QString& t) { captions << t; });
    m_window->Form_Load();
    frmBrowser* window = m_window;

    // Visible with an empty caption first, the request already under way.
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString());
    QVERIFY(window->timTimer->isActive());
    QCOMPARE(window->cboAddress->currentText(), address);
    QCOMPARE(listOf(window->cboAddress), QStringList { address });

    // The server keeps the slow page back for 2500 ms, which leaves ample time to see the busy
    // caption before the title replaces it.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Working..."), Wait);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Slow page"), Wait);
    // Waiting for idle before the captions are compared gives an unwanted later change the chance
    // to be recorded.
    waitIdle(window);
    // Nothing in between: not the address while the page commits, and no
    // second "Working..." after it.
    QCOMPARE(captions, (QStringList { QStringLiteral("Working..."), QStringLiteral("Slow page") }));

    // The visited address is listed once.
    QCOMPARE(window->cboAddress->currentText(), address);
    QCOMPARE(listOf(window->cboAddress), QStringList { address });
}

void TestFrmBrowser::pageWithoutTitleShowsItsAddress()
{
    m_server->addPage("/untitled", QString(), "<p>No title here.</p>");
    frmBrowser* window = open(m_server->url("/untitled"));
    waitIdle(window);
    // An empty caption must be ruled out first, because every string contains the empty string and
    // the next check would then pass for nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowTitle().isEmpty(), Wait);
    QVERIFY2(m_server->url("/untitled").contains(window->windowTitle()),
        qPrintable(window->windowTitle()));
}

void TestFrmBrowser::enterNavigates()
{
    const QString first = m_server->url("/a");
    frmBrowser* window = open(first);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    const QString typed = m_server->host() + "/typed"; // no scheme: completed to http://
    const QString reached = "http://" + typed;
    window->cboAddress->setFocus();
    // The box still shows the start address, and typed keys would be added to it.
    window->cboAddress->clearEditText();
    QTest::keyClicks(window->cboAddress, typed);
    // The box alone does not take the typed text into the list.
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QVERIFY(window->timTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page /typed"), Wait);
    waitIdle(window);
    // Shows that the page came from a real request to the completed address and not merely from a
    // change of caption.
    QVERIFY(m_server->requests().contains("/typed"));
    // Once the navigation completes, the address it reached heads the list.
    QCOMPARE(window->cboAddress->currentText(), reached);
    QCOMPARE(listOf(window->cboAddress), (QStringList { reached, first }));

    // Enter again on an address already listed moves it to the front, once.
    window->cboAddress->setEditText(first);
    QTest::keyClick(window->cboAddress, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    // The list is waited for as well, since the caption alone does not show that the navigation
    // has completed and reordered it.
    QTRY_COMPARE_WITH_TIMEOUT(listOf(window->cboAddress), (QStringList { first, reached }), Wait);
}

void TestFrmBrowser::choosingListEntryNavigates()
{
    const QString start = m_server->url("/a");
    frmBrowser* window = open(start);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    // The start page has already been asked for once, so only a rise in this count shows that the
    // choice loaded it again.
    const int requestsBefore = m_server->requests().count("/a");
    // Made after the start page is idle, so it counts the choice alone and not the navigation of
    // the start address.
    QSignalSpy asked(window->brwWebBrowser, &WebBrowser::navigationRequested);

    // The user opens the list and picks its only entry.
    window->cboAddress->showPopup();
    QAbstractItemView* list = window->cboAddress->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = list->model()->index(0, 0);
    // The click goes to the viewport, where the entries are drawn, at the middle of the first one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QVERIFY(window->timTimer->isActive());
    // The chosen entry is the address already shown. Choosing it still navigates, and does so
    // exactly once.
    QCOMPARE(asked.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/a") > requestsBefore, Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QCOMPARE(listOf(window->cboAddress), QStringList { start });
}

// A navigation starts only from a choice in the list or from Enter, and each
// runs once: a listed address typed into the box goes nowhere when the user
// clicks into the page, and Enter on it goes there once.
void TestFrmBrowser::addressBoxNavigatesOnlyOnChoiceOrEnter()
{
    const QString first = m_server->url("/a");
    frmBrowser* window = open(first);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    // Leaves the window on page B with page A second in the list, so that the text typed below is
    // a listed address but not the current one.
    clickLink(window, "toB");
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    waitIdle(window);
    QCOMPARE(listOf(window->cboAddress), (QStringList { m_server->url("/b"), first }));
    QSignalSpy asked(window->brwWebBrowser, &WebBrowser::navigationRequested);

    window->activateWindow();
    // The focus only moves to the box while its window is active; without this wait the focus
    // checks below would depend on the window system.
    QTRY_VERIFY(window->isActiveWindow());
    window->cboAddress->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window->cboAddress);
    window->cboAddress->clearEditText();
    QTest::keyClicks(window->cboAddress, first);
    QWebEngineView* view = window->brwWebBrowser->view();
    QWidget* page = view->focusProxy() ? view->focusProxy() : view;
    // Clicks 5 pixels in from the left and bottom edges of the page, just to take the focus out of
    // the box. Leaving the box is the moment at which a combo box could take the typed text for a
    // choice.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, page->height() - 5));
    QTRY_VERIFY(QApplication::focusWidget() != window->cboAddress);
    QCOMPARE(asked.count(), 0);
    QVERIFY(!window->timTimer->isActive());
    QCOMPARE(window->cboAddress->currentText(), first);

    window->cboAddress->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window->cboAddress);
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QCOMPARE(asked.count(), 1);
    // The first argument of the signal is the address asked for.
    QCOMPARE(asked.first().first().toUrl(), QUrl(first));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    // Counted again once the page is idle, so that a second request started late would show.
    QCOMPARE(asked.count(), 1);
}

void TestFrmBrowser::backOnFirstPage()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    // A foreign caption makes the effect visible: "Page A" can only come back if the window writes
    // it again after the click.
    window->setWindowTitle(QStringLiteral("something else"));

    clickButton(window, "Back");
    // The next tick finds the component idle: caption back to the page, timer off.
    QTRY_VERIFY_WITH_TIMEOUT(!window->timTimer->isActive(), Wait);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QCOMPARE(window->brwWebBrowser->locationURL(), m_server->url("/a"));
}

void TestFrmBrowser::stopWhileLoading()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    window->cboAddress->setEditText(m_server->url("/slow"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Working..."), Wait);
    // Makes sure the load is still open when Stop is clicked; after its end the test would prove
    // nothing.
    QVERIFY(window->brwWebBrowser->busy());

    clickButton(window, "Stop");
    // Checked straight after the click: Stop itself ends the waiting and restores the caption,
    // without another tick of the timer. The engine may need longer to become idle, which is why
    // busy() is waited for further down.
    QVERIFY(!window->timTimer->isActive());
    QCOMPARE(window->windowTitle(), window->brwWebBrowser->locationName());
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->brwWebBrowser->busy(), Wait);
    // The slow page never arrives; the window stays on page A and keeps working.
    QTest::qWait(LoopbackServer::SlowMs + 200);
    QCOMPARE(window->brwWebBrowser->locationURL(), m_server->url("/a"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
}

// Busy from the request on, before the engine has started its load, until the
// load ends; a request that loads nothing (a script, another place of the same
// page, a step in the history of entries the page pushed) ends at once.
void TestFrmBrowser::busyFollowsTheEngine()
{
    frmBrowser* window = open(m_server->url("/a"));
    QVERIFY(window->brwWebBrowser->busy());
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    // Compared at the end of the test: of the requests made from here on, only the typed one may
    // reach the server for "/slow". The steps below must get by without loading it again.
    const int slowBefore = m_server->requests().count("/slow");
    window->cboAddress->setEditText(m_server->url("/slow"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QVERIFY(window->brwWebBrowser->busy());
    QElapsedTimer loading;
    loading.start();
    waitIdle(window);
    // The clock starts after the request was sent and can miss its first moments, so 100 ms are
    // allowed: idle before 2400 ms would mean that the window stopped waiting before the page
    // arrived.
    QVERIFY2(loading.elapsed() >= LoopbackServer::SlowMs - 100,
        qPrintable(QString::number(loading.elapsed())));
    QCOMPARE(window->windowTitle(), QStringLiteral("Slow page"));

    // Each would leave the caption at "Working..." were it waiting for a load.
    auto type = [window](const QString& text) {
        window->cboAddress->setEditText(text);
        QTest::keyClick(window->cboAddress, Qt::Key_Return);
    };
    // The page pushes its history entry when the user clicks it: newer
    // engines let Back pass over entries a page pushed on its own.
    auto pushOnClick = [window] {
        QWebEngineView* view = window->brwWebBrowser->view();
        bool armed = false;
        // Setting the handler is asynchronous too, and a click before it is in place would push
        // nothing. The handler removes itself when used, so one call of pushOnClick() adds one
        // entry.
        view->page()->runJavaScript(
            QStringLiteral("document.onclick = function() {"
                           "  history.pushState({}, '', '/pushed'); document.onclick = null; };"
                           "true"),
            [&](const QVariant&) { armed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(armed, Wait);
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(5, 5));
    };
    // A request that should end at once, with the words that name it in the failure message.
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on each other and cannot be reordered. After /a and /slow, the first adds
    // /slow#end and the script adds nothing. The first push adds /pushed as the fourth entry; Back
    // and Forward move between it and /slow#end. The second push adds /pushed again as the fifth,
    // so that Back leads to an entry with the same address.
    const Step steps[] = {
        { "a place on the same page", [&] { type(m_server->url("/slow#end")); } },
        { "a script", [&] { type(QStringLiteral("javascript:void(0)")); } },
        { "Back to the entry before one the page pushed",
            [&] {
                pushOnClick();
                QTRY_VERIFY_WITH_TIMEOUT(
                    window->brwWebBrowser->locationURL().endsWith("/pushed"), Wait);
                clickButton(window, "Back");
            } },
        { "Forward to it again", [&] { clickButton(window, "Forward"); } },
        { "Back to an entry of the same address",
            [&] {
                pushOnClick();
                // The address is "/pushed" before and after this push, so it cannot show that the
                // push has happened. The length of the history can: /a, /slow, /slow#end, /pushed,
                // /pushed.
                QTRY_COMPARE_WITH_TIMEOUT(
                    window->brwWebBrowser->view()->history()->count(), 5, Wait);
                clickButton(window, "Back");
            } },
    };
    for (const Step& step : steps) {
        step.run();
        // The limit of 1000 ms is well below the 2500 ms of the slow page, so a step that really
        // loaded it again could not pass.
        QVERIFY2(QTest::qWaitFor([&] { return !window->timTimer->isActive(); }, 1000), step.what);
        QCOMPARE(window->windowTitle(), QStringLiteral("Slow page"));
    }
    QCOMPARE(m_server->requests().count("/slow"), slowBefore + 1);
}

// A link in the page does not go through the address box or the toolbar. The caption, the box and
// the list must follow all the same, with the new address put ahead of the start address.
void TestFrmBrowser::linkInsidePage()
{
    const QString start = m_server->url("/a");
    frmBrowser* window = open(start);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    clickLink(window, "toB");
    // The caption follows through the component's notifications, without the timer.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    QVERIFY(!window->timTimer->isActive());
    QCOMPARE(window->cboAddress->currentText(), m_server->url("/b"));
    QCOMPARE(listOf(window->cboAddress), (QStringList { m_server->url("/b"), start }));
}

// The values of a row must follow the order of the columns. QtTest calls init() and cleanup()
// around every row, so the keys are each tried on a new window.
void TestFrmBrowser::keysOfTheWindow_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("button"); // the toolbar button pressed; empty: the address box
    QTest::addColumn<bool>("fromAddress"); // pressed while the address box has the focus
    QTest::newRow("Alt+Left") << QKeyCombination(Qt::AltModifier, Qt::Key_Left) << "Back" << false;
    QTest::newRow("Alt+Right") << QKeyCombination(Qt::AltModifier, Qt::Key_Right) << "Forward"
                               << false;
    QTest::newRow("F5") << QKeyCombination(Qt::Key_F5) << "Refresh" << false;
    QTest::newRow("Ctrl+R") << QKeyCombination(Qt::ControlModifier, Qt::Key_R) << "Refresh"
                            << false;
    QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape) << "Stop" << false;
    QTest::newRow("Alt+Home") << QKeyCombination(Qt::AltModifier, Qt::Key_Home) << "Home" << false;
    QTest::newRow("Ctrl+L") << QKeyCombination(Qt::ControlModifier, Qt::Key_L) << QString()
                            << false;
    QTest::newRow("Alt+D") << QKeyCombination(Qt::AltModifier, Qt::Key_D) << QString() << false;
    QTest::newRow("Alt+A") << QKeyCombination(Qt::AltModifier, Qt::Key_A) << QString() << false;
    // The box has the focus already: the key still selects its text.
    QTest::newRow("Alt+A in the box")
        << QKeyCombination(Qt::AltModifier, Qt::Key_A) << QString() << true;
    QTest::newRow("Ctrl+L in the box")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_L) << QString() << true;
}

void TestFrmBrowser::keysOfTheWindow()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, button);
    QFETCH(bool, fromAddress);
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Every toolbar button is a Tab stop; the page area has a name.
    for (QAction* action : window->tbToolBar->actions())
        QCOMPARE(window->tbToolBar->widgetForAction(action)->focusPolicy(), Qt::TabFocus);
    QCOMPARE(window->brwWebBrowser->view()->accessibleName(), QStringLiteral("Web page"));

    // The Home button is a neutral place to start from, where the address box has yet to gain the
    // focus. The rows that start in the box test the case in which the focus does not change.
    QWidget* start = fromAddress ? static_cast<QWidget*>(window->cboAddress)
                                 : window->tbToolBar->widgetForAction(window->button("Home"));
    start->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // Removes a selection that came with the focus, so that the selected text found below is the
    // work of the key.
    window->cboAddress->lineEdit()->deselect();
    // The toolbar reports its actions here whether they were triggered by a click or by a key, so
    // the signal shows which button a key stands for.
    QSignalSpy pressed(window->tbToolBar, &QToolBar::actionTriggered);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    if (button.isEmpty()) {
        // The keys for the address box must not press a button along the way.
        QCOMPARE(pressed.count(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), window->cboAddress);
        QCOMPARE(window->cboAddress->lineEdit()->selectedText(), window->cboAddress->currentText());
    } else {
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).value<QAction*>(), window->button(button));
    }
    // Several of the keys start a load; it is allowed to end before cleanup() deletes the window.
    waitIdle(window);
}

void TestFrmBrowser::backAndForward()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    clickLink(window, "toB");
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    waitIdle(window);

    clickButton(window, "Back");
    QVERIFY(window->timTimer->isActive());
    // First the engine's title, then idle, then the caption: the timer starts with the click while
    // the old page is still shown, so the caption alone could be read too early.
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));

    clickButton(window, "Forward");
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), QStringLiteral("Page B"), Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));
    // Each address once, the most recent first.
    QCOMPARE(
        listOf(window->cboAddress), (QStringList { m_server->url("/b"), m_server->url("/a") }));

    clickButton(window, "Forward"); // nothing ahead: nothing changes
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));

    // A refresh leads to the same title, so the title cannot show that anything happened. A
    // further request at the server can.
    const int before = m_server->requests().count("/b");
    clickButton(window, "Refresh");
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/b") > before, Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));
}

void TestFrmBrowser::homeAndSearch()
{
    // No pages were added for these two paths. The server answers an unknown path with a page
    // titled after it, which gives "Page /home" and "Page /search" below.
    WebBrowser::Testing::setHomePage(m_server->url("/home"));
    WebBrowser::Testing::setSearchPage(m_server->url("/search"));
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    clickButton(window, "Home");
    QVERIFY(window->timTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page /home"), Wait);
    waitIdle(window);
    clickButton(window, "Search");
    QVERIFY(window->timTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page /search"), Wait);
    waitIdle(window);
    QCOMPARE(window->cboAddress->currentText(), m_server->url("/search"));
}

// Home and Search lead to real pages: Home to the results site's start page
// unless the build names another, Search to a web search engine over https.
void TestFrmBrowser::homeAndSearchDefaults()
{
    // Only the addresses are compared here. No window is opened and nothing is loaded, so the test
    // needs no network.
    const QString homeSetting = QStringLiteral(RUVUD_BROWSER_HOME_SETTING);
    const QUrl home = WebBrowser::homePage();
    if (homeSetting.isEmpty())
        QCOMPARE(home, QUrl(QStringLiteral("http://") + Product::resultsSiteHost() + u'/'));
    else
        QCOMPARE(home, QUrl::fromUserInput(homeSetting));
    QCOMPARE(WebBrowser::searchPage(),
        QUrl::fromUserInput(QStringLiteral(RUVUD_BROWSER_SEARCH_SETTING)));
}

// Changes in twips from the design size of 6540 by 5130. The last row makes the window 4540 by
// 3630, which leaves 4540 - 100 = 4440 by 3630 - 1215 - 100 = 2315 for the page area.
void TestFrmBrowser::resizeFollowsWindow_data()
{
    QTest::addColumn<int>("wider");
    QTest::addColumn<int>("higher");
    QTest::newRow("1000 twips wider") << 1000 << 0;
    QTest::newRow("1000 twips higher") << 0 << 1000;
    QTest::newRow("both") << 1000 << 1000;
    QTest::newRow("narrower and lower") << -2000 << -1500;
}

void TestFrmBrowser::resizeFollowsWindow()
{
    QFETCH(int, wider);
    QFETCH(int, higher);
    frmBrowser* window = open(QString());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Sizes in pixels before the change. The checks below add the change to them, so the rounding
    // of the designed lengths does not enter twice.
    const QSize combo = window->cboAddress->size();
    const QSize page = window->brwWebBrowser->size();
    // The designed layout: both end 50 twips before the right edge, the page
    // area 100 twips above the bottom.
    QVERIFY(qAbs(Twips::width(window->cboAddress) - (6540 - 100)) < Twips::PerPixel);
    QVERIFY(qAbs(Twips::width(window->brwWebBrowser) - (6540 - 100)) < Twips::PerPixel);
    QVERIFY(qAbs(Twips::height(window->brwWebBrowser) - (5130 - 1215 - 100)) < Twips::PerPixel);

    const int dx = Twips::toPixels(wider);
    const int dy = Twips::toPixels(higher);
    window->resize(window->width() + dx, window->height() + dy);
    // The new size is waited for because the window system has to grant it. The children are
    // compared only afterwards, since they are laid out from the size the window really has.
    QTRY_COMPARE(window->size(), Twips::size(6540, 5130) + QSize(dx, dy));
    QCOMPARE(window->cboAddress->width(), combo.width() + dx);
    // The address box grows in width only; a change in the window's height goes to the page area.
    QCOMPARE(window->cboAddress->height(), combo.height());
    QCOMPARE(window->brwWebBrowser->width(), page.width() + dx);
    QCOMPARE(window->brwWebBrowser->height(), page.height() + dy);
    // Only the corner is compared, so the width and height passed to rect() do not matter.
    // Resizing must not move either control.
    QCOMPARE(window->brwWebBrowser->pos(), Twips::rect(50, 1215, 0, 0).topLeft());
    QCOMPARE(window->cboAddress->pos(), Twips::rect(50, 330, 0, 0).topLeft());
    QCOMPARE(window->tbToolBar->width(), window->width());
    QCOMPARE(window->picAddress->width(), window->width());
}

void TestFrmBrowser::tinyAndMinimizedWindow()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);

    // Narrower than 100 twips and lower than the address panel: clamped at zero.
    window->resize(3, 20);
    QTRY_COMPARE(window->size(), QSize(3, 20));
    QCOMPARE(window->cboAddress->width(), 0);
    QCOMPARE(window->brwWebBrowser->width(), 0);
    QCOMPARE(window->brwWebBrowser->height(), 0);

    window->showMinimized();
    // Lets the window take in the minimized state before it is restored; otherwise the two calls
    // could pass without a layout in between.
    QCoreApplication::processEvents();
    window->showNormal();
    // Leaves the size of 3 by 20 pixels for the design size. The page area must come back from
    // zero to 5130 - 1215 - 100 = 3815 twips, which shows that clamping lost nothing.
    window->resize(Twips::size(6540, 5130));
    QTRY_COMPARE(window->brwWebBrowser->height(), Twips::toPixels(5130 - 1215 - 100));

    // Usable again.
    window->cboAddress->setEditText(m_server->url("/b"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
}

// Inputs that lead to no ordinary page, from no text at all to a path of 8000 characters. The
// server's address can be used here because QtTest runs initTestCase() before the data functions.
void TestFrmBrowser::badInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("very long") << (m_server->url("/") + QString(8000, u'x'));
    QTest::newRow("unknown scheme") << QStringLiteral("nosuchscheme://somewhere/page");
    QTest::newRow("javascript") << QStringLiteral("javascript:void(0)");
}

void TestFrmBrowser::badInput()
{
    QFETCH(QString, typed);
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    window->cboAddress->setEditText(typed);
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    // Whatever the engine makes of it, the request ends and the window goes on.
    waitIdle(window);
    // What the caption says is left to the engine, as it differs by input. It only has to say
    // something and must not be stuck on the busy text.
    QVERIFY(!window->windowTitle().isEmpty());
    QVERIFY(window->windowTitle() != QLatin1String("Working..."));

    // An ordinary address afterwards shows that the bad one left nothing behind that blocks the
    // next navigation.
    window->cboAddress->setEditText(m_server->url("/b"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    waitIdle(window);
}

void TestFrmBrowser::unreachableAddressShowsEnginePage()
{
    // A port that nobody serves refuses the connection at once, so the failure comes quickly and
    // without leaving the machine.
    const QString address
        = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
    frmBrowser* window = open(address);
    QSignalSpy finished(window->brwWebBrowser->view(), &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), Wait);
    // loadFinished carries whether the load succeeded. The first report is the one for the address
    // asked for; showing the error page may bring more.
    QCOMPARE(finished.first().first().toBool(), false);
    waitIdle(window);
    // The engine's own error page is shown at the address; the caption is its name.
    QCOMPARE(window->brwWebBrowser->locationURL(), address);
    QCOMPARE(window->windowTitle(), window->brwWebBrowser->locationName());
    QVERIFY(!window->windowTitle().isEmpty());
    QString text;
    // The text is delivered later through the callback. Waiting until it is not empty shows that
    // the error page has content and is not a blank area.
    window->brwWebBrowser->view()->page()->toPlainText([&](const QString& t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), Wait);

    window->cboAddress->setEditText(m_server->url("/a"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
}

// A failing navigation from the Enter key is dropped; the same failure from a
// choice in the list goes to the standard failure report.
void TestFrmBrowser::failureRules()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    QList<int> exits;
    // Puts a recorder in place of the real end of the program, which would take the test process
    // with it. The returned object is held in a variable until the test ends.
    const auto exit = ProgramExit::end.overrideWith([&](int status) { exits << status; });

    window->cboAddress->setEditText(QString());
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    waitIdle(window);
    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(exits.isEmpty());

    // An entry the window itself never lists, to make the choice fail.
    window->cboAddress->addItem(QString());
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for choices made by the
    // user. The signal is therefore emitted by hand, and the handler has run by the time the
    // checks follow.
    window->cboAddress->setCurrentIndex(window->cboAddress->count() - 1);
    emit window->cboAddress->activated(window->cboAddress->count() - 1);
    QCOMPARE(exits, QList<int> { Failure::ExitStatus });
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("The address is not valid."));
    // The message was wanted here. cleanup() fails a test that leaves one in the recorder, so it
    // is taken out.
    m_boxes->clear();
}

void TestFrmBrowser::offTheRecord()
{
    frmBrowser* window = open(QString());
    QWebEngineProfile* profile = window->brwWebBrowser->view()->page()->profile();
    QVERIFY(profile->isOffTheRecord());

    // The few folders the engine makes for the profile go with its window,
    // not only at the end of the run.
    const QString folder = QFileInfo(profile->persistentStoragePath()).path();
    QVERIFY(folder.contains(QLatin1String("ruvud-web-")));
    // The folder must exist now, or its absence after closing would prove nothing.
    QVERIFY(QFileInfo(folder).isDir());
    window->close();
    // Closing also deletes the window, but only once the event loop runs, so both the window and
    // its folder are waited for. The profile must not be used after this point.
    QTRY_VERIFY(m_window.isNull());
    QTRY_VERIFY(!QFileInfo::exists(folder));
}

// Supplies the program's main function for this test class. The include after it brings in the
// code moc makes, which is needed here because a class with Q_OBJECT is defined in a .cpp file.
RUVUD_TEST_MAIN(TestFrmBrowser)
#include "tst_frmbrowser.moc"
