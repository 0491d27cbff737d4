/*
 * Checks what a screen reader would get from the program's windows, by asking Qt's accessibility
 * interfaces for names, roles, states and order and comparing them with the widgets. Helpers
 * flatten a window into the list of its visible interfaces, find one by name, and run checks
 * inside the modal about window while its call is still blocking. Tests fetch that list again
 * after a click, since opening a panel changes what is visible. The luck window is one shared
 * instance, and the Zelvo flag, the start address and the browser module path are global, so the
 * tests that use them reset them when done.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "loopbackserver.h"
#include "app/startup.h"
#include "luck/frmZelvo.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmabout.h"
#include "shell/frmmain.h"
#include "platform/announcer.h"
#include "platform/clickablelabel.h"
#include "platform/ruvud.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "web/browserloader.h"

namespace {

// Every interface below `root`, depth first, as a screen reader walks it.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    // `root` itself is not added, only what lies below it.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // Skipping an invisible child also skips everything below it, so the contents of a closed
        // panel never reach the list.
        if (child == nullptr || child->state().invisible)
            continue;
        // Added before its own children are walked, so a parent comes ahead of its descendants and
        // siblings keep their child order. The reading order test depends on this.
        out << child;
        walk(child, out);
    }
}

// The interfaces belong to Qt's accessibility cache: do not delete them, and do not use them once
// their widget is gone.
QList<QAccessibleInterface*> visibleTree(QWidget* window)
{
    QList<QAccessibleInterface*> all;
    walk(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

// The match is exact and case-sensitive. When several nodes share a name the first in reading
// order wins, and nullptr means none was found, so check the result before using it.
QAccessibleInterface* named(const QList<QAccessibleInterface*>& tree, const QString& name)
{
    for (QAccessibleInterface* node : tree) {
        if (node->text(QAccessible::Name) == name)
            return node;
    }
    return nullptr;
}

// The interface of a top-level window as a screen reader reaches it: one of
// the application's children.
QAccessibleInterface* topLevelInterface(QWidget* window)
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface* child = app->child(i);
        // Compared by object and not by name, so that another window with the same title cannot be
        // taken for this one.
        if (child != nullptr && child->object() == window)
            return child;
    }
    return nullptr;
}

// Opens the about window on `main` as About... does and runs `drive` on it;
// the window is closed afterwards whatever `drive` found.
bool withAboutWindow(frmmain& main, const std::function<void(QWidget*)>& drive)
{
    bool driven = false;
    // Queued before showModal, which returns only once the window is closed: the timer fires
    // inside the modal event loop. Started after that call, it would find no window left to drive.
    QTimer::singleShot(0, &main, [&] {
        QWidget* about = QApplication::activeModalWidget();
        if (about == nullptr)
            return;
        // Set before `drive` runs, so the result tells only that the window opened. A failed check
        // inside `drive` is recorded by Qt Test itself.
        driven = true;
        drive(about);
        // Ends the modal loop so that showModal can return. A QVERIFY that fails in `drive` leaves
        // only that function, so this line is still reached.
        about->close();
    });
    frmabout::showModal(&main);
    return driven;
}

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    // Keeps a reference to `count`, which must therefore outlive the counter.
    ShowCounter(QWidget* widget, int& count)
        : m_count(count)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A widget that is already visible gets no Show event from another show(), so the count
        // rises only if it was hidden in between.
        if (event->type() == QEvent::Show)
            ++m_count;
        // False lets the event go on to the widget; true would swallow it.
        return false;
    }

private:
    int& m_count;
};

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// is no test but fills the rows for the slot of the same name without that ending.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void numbersCanBeReadAfterGenerate();
    void drawIsAnnounced_data();
    void drawIsAnnounced();
    void picturesAndButtonsHaveNames();
    void menuItemsGiveTheirKeys_data();
    void menuItemsGiveTheirKeys();
    void luckTextBoxSaysWhatItIsFor();
    void luckExplanationReadsInScreenOrder();
    void secondaryWindowsAreWindows_data();
    void secondaryWindowsAreWindows();
    void emptyAboutLabelIsLeftOut();
    void rolesAReaderActsOn();
    void clearIsAnnounced();
};

// Presses Generate through its accessible action, as a reader does, then compares each number read
// with the text of its label.
void TestAccessibility::numbersCanBeReadAfterGenerate()
{
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& window = *shown;

    // A screen reader user opens Ruvud 649 and presses Generate by name.
    QAccessibleInterface* picture = named(visibleTree(&window), QStringLiteral("Ruvud 649"));
    QVERIFY(picture != nullptr);
    // Pressed to open its game: a button to a reader.
    QCOMPARE(picture->role(), QAccessible::Button);
    window.imgpic_Click(0);
    QAccessibleInterface* generate = named(visibleTree(&window), QStringLiteral("Generate"));
    QVERIFY(generate != nullptr);
    // Without an action interface a reader could name the button but not press it.
    QVERIFY(generate->actionInterface() != nullptr);
    generate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Finds the number labels by their description, because their names change from "No number" to
    // the number drawn. It walks the window anew on each call, so it can be polled.
    const auto readNumbers = [&window] {
        QStringList read;
        for (QAccessibleInterface* node : visibleTree(&window)) {
            if (node->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Ruvud 649 number ")))
                read << node->text(QAccessible::Name);
        }
        return read;
    };
    // The press action clicks the button a moment later.
    QTRY_VERIFY(!readNumbers().contains(QStringLiteral("No number")));
    // The wait above would also end on an empty list, so the count is checked before the loop
    // indexes up to read[5].
    const QStringList read = readNumbers();
    QCOMPARE(read.size(), 6);
    for (int k = 0; k < 6; ++k) {
        bool ok = false;
        const int number = read[k].toInt(&ok);
        // toInt clears `ok` for text that is no number, so a leftover word fails here and not only
        // a number outside 1 to 49.
        QVERIFY2(ok && number >= 1 && number <= 49, qPrintable(read[k]));
        // Comparing by position checks the order too: the k-th number read must be the one in
        // lbl649_k.
        QCOMPARE(read[k], namedChild<QLabel>(window, QStringLiteral("lbl649_%1").arg(k))->text());
    }

    // The button suffix is one more than the picture index: imgpic_Click(0) opened the panel whose
    // button is cmdclear_1.
    namedChild<QAbstractButton>(window, QStringLiteral("cmdclear_1"))->click();
    QVERIFY(named(visibleTree(&window), QStringLiteral("No number")) != nullptr);
}

void TestAccessibility::drawIsAnnounced_data()
{
    QTest::addColumn<bool>("zelvo");
    QTest::newRow("plain draw") << false;
    QTest::newRow("with Zelvo") << true;
}

void TestAccessibility::drawIsAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Chosen at compile time from the Qt headers in use. The skip ends the current row, and the
    // code after it must still compile.
    QSKIP("Qt sends the announcement event only to a running accessibility bridge: "
          "the desktop lane's reader test hears it");
#endif
    QFETCH(bool, zelvo);
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& window = *shown;
    window.imgpic_Click(1);
    // Set before the first draw, since the expected sentence depends on it. The flag is global, so
    // the last line of the test puts it back.
    Ruvud::gZelvoAdded = zelvo;

    // A reader speaks a notification as it appears: each draw shows it anew,
    // named with the numbers and, when shown, the Zelvo sentence.
    auto* generate = namedChild<QAbstractButton>(window, QStringLiteral("cmdgenerate_2"));
    // This first draw is there so that a notification can be looked up. The counter is attached
    // after it and counts only the second draw.
    generate->click();
    QWidget* notification = Announcer::notification(&window);
    QVERIFY(notification != nullptr);
    int appearances = 0;
    ShowCounter counter(notification, appearances);
    generate->click();
    // The notification must be hidden and shown again exactly once. Changing its text while it
    // stays visible would leave the count at 0.
    QCOMPARE(appearances, 1);

    QString drawn;
    for (int k = 0; k < 3; ++k)
        drawn += (k > 0 ? QStringLiteral(", ") : QString())
            + namedChild<QLabel>(window, QStringLiteral("lblpick3_%1").arg(k))->text();
    // Labels 4, 0 and 7 give "4, 0, 7." and, with Zelvo, "4, 0, 7. These numbers are filled with
    // Zelvo."
    const QString expected = drawn + u'.'
        + (zelvo ? QStringLiteral(" These numbers are filled with Zelvo.") : QString());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(notification);
    QCOMPARE(node->role(), QAccessible::Notification);
    QCOMPARE(node->text(QAccessible::Name), expected);
    QVERIFY(!node->state().invisible);
    // It draws nothing and takes no focus.
    QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
    QVERIFY(notification->testAttribute(Qt::WA_TransparentForMouseEvents));
    // It has to stay visible to be in the accessibility tree, so it is kept to at most one pixel
    // each way instead of being hidden.
    QVERIFY(notification->width() <= 1 && notification->height() <= 1);
    Ruvud::gZelvoAdded = false;
}

void TestAccessibility::picturesAndButtonsHaveNames()
{
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& window = *shown;
    const QList<QAccessibleInterface*> menu = visibleTree(&window);
    for (const char* game :
        { "Ruvud 649", "Pick 3", "Ontario 49", "Super 7", "Lottario", "Custom" })
        QVERIFY2(named(menu, QString::fromLatin1(game)) != nullptr, game);
    // The loop above has already proved that this name is found, so the result can be used
    // directly.
    QCOMPARE(named(menu, QStringLiteral("Pick 3"))->text(QAccessible::Description),
        QStringLiteral("Select this to generate numbers for Pick 3"));

    // Picture indexes start at 0, so 3 is the fourth game in the list above, Super 7.
    window.imgpic_Click(3);
    const QList<QAccessibleInterface*> panel = visibleTree(&window);
    for (const char* name :
        { "Back", "Rules", "Add/Remove Zelvo", "Generate", "Clear", "Super 7 results" }) {
        QAccessibleInterface* node = named(panel, QString::fromLatin1(name));
        QVERIFY2(node != nullptr, name);
        // A button controls nothing a reader could go to.
        QVERIFY2(node->relations(QAccessible::Controlled).isEmpty(), name);
    }
}

void TestAccessibility::menuItemsGiveTheirKeys_data()
{
    // Inside an open menu the underlined letter alone chooses an item; on the
    // menu bar Alt and the letter opens a menu.
    QTest::addColumn<QString>("menu"); // empty: the menu bar
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::newRow("File") << QString() << "File"
                          << "Alt+F";
    QTest::newRow("About") << QString() << "About"
                           << "Alt+A";
    QTest::newRow("Internet") << "mnuFile"
                              << "Internet"
                              << "I";
    QTest::newRow("Add/Remove Zelvo") << "mnuFile"
                                      << "Add/Remove Zelvo"
                                      << "A";
    QTest::newRow("Print") << "mnuFile"
                           << "Print"
                           << "P";
    QTest::newRow("Exit") << "mnuFile"
                          << "Exit"
                          << "X";
    QTest::newRow("Help") << "mnuAbout"
                          << "Help"
                          << "";
    // The letter A also belongs to Add/Remove Zelvo, without a clash: that item sits in another
    // menu, and a bare letter counts only in the open one.
    QTest::newRow("About...") << "mnuAbout"
                              << "About..."
                              << "A";
}

void TestAccessibility::menuItemsGiveTheirKeys()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, key);
    // This window is never shown, so the items are reached through child() below; visibleTree
    // would drop whatever is reported invisible.
    frmmain window;
    Startup::attachFeatures(window);
    // The cast gives both branches a common type, as QMenuBar and QMenu are related only through
    // QWidget.
    QWidget* owner = menu.isEmpty() ? static_cast<QWidget*>(window.menuBar())
                                    : namedChild<QMenu>(window, menu);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(owner);
    QAccessibleInterface* node = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        // There is no early exit, so if two items had the same name the last one would be checked.
        if (list->child(i)->text(QAccessible::Name) == item)
            node = list->child(i);
    }
    QVERIFY2(node != nullptr, qPrintable(item));
    QCOMPARE(node->role(), QAccessible::MenuItem);
    QCOMPARE(node->parent()->object(), owner);
    // A menu item's interface stands for a QAction, not a widget. Its index among the children
    // must equal the action's place in the owner's action list.
    QCOMPARE(list->indexOfChild(node), static_cast<int>(owner->actions().indexOf(node->object())));
    QAccessibleActionInterface* actions = node->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames().size(), 1);
    const QStringList keys
        = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    // What the reader's bridge reports: the press's key, else the item's
    // accelerator.
    QCOMPARE(keys.isEmpty() ? node->text(QAccessible::Accelerator) : keys.first(), key);
}

void TestAccessibility::luckTextBoxSaysWhatItIsFor()
{
    // The instance is shared and is destroyed at the end, so that the next test to ask for it does
    // not inherit this one's state.
    frmZelvo& window = frmZelvo::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* box = named(visibleTree(&window), QStringLiteral("Zelvo text"));
    QVERIFY2(box != nullptr, "the luck-text box has no name a reader can say");
    QCOMPARE(box->role(), QAccessible::EditableText);
    // Makes sure the name sits on the edit box itself and not on a label beside it.
    QCOMPARE(box->object(), namedChild<QObject>(window, QStringLiteral("Text1")));
    QVERIFY(!box->text(QAccessible::Description).isEmpty());
    frmZelvo::destroyInstance();
}

void TestAccessibility::luckExplanationReadsInScreenOrder()
{
    frmZelvo& window = frmZelvo::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QObject* frame = namedChild<QObject>(window, QStringLiteral("Frame1"));

    // The texts of the explanation panel as a reader walks them, and the
    // same texts from top to bottom on the screen.
    const auto explanation = [&window, frame] {
        // Keeps only static texts that are direct children of Frame1; the window's other labels do
        // not count.
        QList<QAccessibleInterface*> read;
        for (QAccessibleInterface* node : visibleTree(&window)) {
            if (node->role() == QAccessible::StaticText && node->object()->parent() == frame)
                read << node;
        }
        return read;
    };
    // Closed, the panel lies below the window's bottom: a reader finds none
    // of it. Opened, it reads it all.
    QVERIFY(explanation().isEmpty());
    // Emitting the signal stands in for a mouse click on the line.
    auto* more = namedChild<ClickableLabel>(window, QStringLiteral("lblinstruct"));
    emit more->clicked();
    // Polled, so the panel may take a moment to bring both texts into view.
    QTRY_COMPARE(explanation().size(), 2);
    const QList<QAccessibleInterface*> read = explanation();
    QList<QAccessibleInterface*> onScreen = read;
    // Texts with the same top keep their reading order, so two side by side are no mismatch. If
    // Label1 had its top at 90 and Label2 at 40, the sort would put Label2 first and the
    // comparison would fail.
    std::stable_sort(onScreen.begin(), onScreen.end(),
        [](auto* a, auto* b) { return a->rect().top() < b->rect().top(); });
    const auto names = [](const QList<QAccessibleInterface*>& nodes) {
        QStringList out;
        for (QAccessibleInterface* node : nodes)
            out << node->object()->objectName();
        return out;
    };
    QCOMPARE(names(read), names(onScreen));
    QCOMPARE(names(read), (QStringList { QStringLiteral("Label1"), QStringLiteral("Label2") }));
    QVERIFY(read.first()->text(QAccessible::Name).startsWith(QStringLiteral("Our world")));
    frmZelvo::destroyInstance();
}

// The row names are also used as keys: the test picks the window to open by them, and a name it
// does not know ends up in the browser branch.
void TestAccessibility::secondaryWindowsAreWindows_data()
{
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // Each row opens its window as the program does.
    QTest::newRow("frmHelp") << QAccessible::Window << "Help";
    QTest::newRow("frmabout") << QAccessible::Dialog << "About Dalvent's Ruvud Zelvo Generator";
    // The expected name is the title of the page loaded from /a, which the browser window takes
    // over.
    QTest::newRow("frmBrowser") << QAccessible::Window << "Page A";
    // No caption: the product's name stands in for it.
    QTest::newRow("frmSplash") << QAccessible::Window << "Dalvent's Ruvud Zelvo Generator";
}

void TestAccessibility::secondaryWindowsAreWindows()
{
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    const QString which = QString::fromLatin1(QTest::currentDataTag());

    // A failed check leaves only this lambda, so the caller still goes on to close its window.
    const auto check = [&](QWidget* window) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Looked up through the application and not from the widget, so a window missing from the
        // top-level list is caught.
        QAccessibleInterface* iface = topLevelInterface(window);
        QVERIFY2(iface != nullptr, "the window is not among the application's children");
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // A reader lists no window that is not on screen (the web engine
        // keeps a hidden one of its own).
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; i < app->childCount(); ++i) {
            QAccessibleInterface* child = app->child(i);
            QVERIFY(child != nullptr);
            QVERIFY2(!child->state().invisible, qPrintable(child->text(QAccessible::Name)));
            // child() and indexOfChild() must agree. If one left out a hidden window and the other
            // counted it, the window given as child 1 would report index 2.
            QCOMPARE(app->indexOfChild(child), i);
        }
    };

    // Handled before a main window is made, as the splash needs no owner; it is destroyed on
    // return.
    if (which == "frmSplash") {
        std::unique_ptr<frmSplash> splash = std::make_unique<frmSplash>();
        splash->show();
        check(splash.get());
        return;
    }
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;
    if (which == "frmHelp") {
        check(frmHelp::showFor(&main));
    } else if (which == "frmabout") {
        // `check` runs inside the modal loop here; the result tells whether the window appeared at
        // all.
        QVERIFY2(withAboutWindow(main, check), "no modal about window");
    } else {
        // The server and the recorder are declared first so that they outlive the browser window,
        // which is closed and gone before this block ends.
        LoopbackServer server;
        MessageBoxRecorder boxes;
        BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
        // The address and the module path are set only around load() and cleared straight after
        // it, so a check failing further down leaves neither behind for other tests.
        Ruvud::gStartURL = server.url(QStringLiteral("/a"));
        QPointer<QWidget> browser = BrowserLoader::load();
        Ruvud::gStartURL.clear();
        BrowserLoader::Testing::setModulePath(QString());
        QVERIFY2(browser != nullptr, "the browser window did not load");
        // No reader is listening here: the engine was not asked to show pages
        // to one, which costs every page.
        QVERIFY(!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"));
        // Starting the web engine and loading a page can take longer than the usual five seconds
        // of QTRY_COMPARE.
        QTRY_COMPARE_WITH_TIMEOUT(browser->windowTitle(), name, 20000);
        check(browser);
        browser->close();
        // The QPointer turns null when the window is deleted, which happens some time after
        // close().
        QTRY_VERIFY(browser.isNull());
        QCOMPARE(boxes.count(), 0);
    }
}

void TestAccessibility::emptyAboutLabelIsLeftOut()
{
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;
    const bool opened = withAboutWindow(main, [](QWidget* about) {
        auto* notice = namedChild<QLabel>(*about, QStringLiteral("Label5"));
        // The test only means something while this label is empty, so that is checked first.
        QVERIFY(notice->text().isEmpty());
        const QList<QAccessibleInterface*> tree = visibleTree(about);
        // Compared by object, because a label without text has no name to search for.
        for (QAccessibleInterface* node : tree)
            QVERIFY2(node->object() != notice, "the empty label is in the tree");
        for (QAccessibleInterface* node : tree) {
            if (node->role() == QAccessible::StaticText)
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), "an unnamed label");
        }
        // The other labels are still read.
        for (const char* text :
            { "Version 1.0 of Dalvent's Ruvud Zelvo Generator", "Orvane Software Inc." })
            QVERIFY2(named(tree, QString::fromLatin1(text)) != nullptr, text);
    });
    QVERIFY2(opened, "no modal about window");
}

// Only the class declaration is needed here; the slots defined below run as well.
RUVUD_TEST_MAIN(TestAccessibility)
// What a reader offers to do with a control comes from its role and state:
// the pictures and the line that opens the explanation are pressed, the
// contact address followed; the panels group controls and are no windows;
// Help's texts take the focus, so that a reader reads them.
void TestAccessibility::rolesAReaderActsOn()
{
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;
    // Looked up while the game menu is still showing, before the click below opens a game.
    QAccessibleInterface* menu = named(visibleTree(&main), QStringLiteral("Game menu"));
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->role(), QAccessible::Grouping);
    main.imgpic_Click(0);
    QAccessibleInterface* logo = named(visibleTree(&main), QStringLiteral("Ruvud 649 results"));
    QVERIFY(logo != nullptr);
    QCOMPARE(logo->role(), QAccessible::Button);

    frmZelvo& luck = frmZelvo::instance();
    luck.show();
    QVERIFY(QTest::qWaitForWindowExposed(&luck));
    auto* more = namedChild<ClickableLabel>(luck, QStringLiteral("lblinstruct"));
    // The interface is fetched once, but state() is asked again after each click and gives the
    // state at that moment.
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(more);
    QCOMPARE(line->role(), QAccessible::Button);
    QVERIFY(line->state().expandable && line->state().collapsed && !line->state().expanded);
    emit more->clicked();
    // Checked with no wait: the state must change while the signal is being handled, unlike the
    // panel's texts, which the reading order test polls for.
    QVERIFY(line->state().expanded && !line->state().collapsed);
    emit more->clicked();
    QVERIFY(line->state().collapsed);
    // `more` and `line` must not be used after this.
    frmZelvo::destroyInstance();

    const bool opened = withAboutWindow(main, [](QWidget* about) {
        QAccessibleInterface* address = QAccessible::queryAccessibleInterface(
            namedChild<QLabel>(*about, QStringLiteral("lblemail")));
        QCOMPARE(address->role(), QAccessible::Link);
    });
    QVERIFY2(opened, "no modal about window");

    // Held in a QPointer because the window is deleted after it is closed, which the last line
    // waits for.
    QPointer<frmHelp> help = frmHelp::showFor(&main);
    QVERIFY(QTest::qWaitForWindowExposed(help.data()));
    const QList<QLabel*> texts = help->findChildren<QLabel*>();
    // With no labels found the loop below would pass without checking anything.
    QVERIFY(!texts.isEmpty());
    for (QLabel* text : texts)
        QVERIFY2(text->focusPolicy() == Qt::StrongFocus, qPrintable(text->objectName()));
    // Focus must start on Label1, so that a reader begins there without a key being pressed.
    QCOMPARE(help->focusWidget(), namedChild<QLabel>(*help, QStringLiteral("Label1")));
    help->close();
    QTRY_VERIFY(help.isNull());
}

// Clear moves no focus: a reader hears what it did.
void TestAccessibility::clearIsAnnounced()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt sends the announcement event only to a running accessibility bridge: "
          "the desktop lane's Orca walk hears it");
#endif
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& window = *shown;
    window.imgpic_Click(1);
    // Draws first, so that the notification holds the numbers and the text expected below can only
    // come from Clear.
    namedChild<QAbstractButton>(window, QStringLiteral("cmdgenerate_2"))->click();
    namedChild<QAbstractButton>(window, QStringLiteral("cmdclear_2"))->click();
    QWidget* notification = Announcer::notification(&window);
    QVERIFY(notification != nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(notification)->text(QAccessible::Name),
        QStringLiteral("Numbers cleared."));
}

#include "tst_accessibility.moc"
