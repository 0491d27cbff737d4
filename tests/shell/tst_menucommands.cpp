/*
 * Drives the main window's menu commands with their outside effects replaced by recorders. Before
 * each test the fixture takes over message boxes, program exit and page printing, then shows the
 * window. A test queues an answer, triggers an action and reads what was recorded. Commands do
 * their work later, from the event loop, so results are awaited with the QTRY macros before they
 * are compared; the last test checks that delay itself.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <optional>

#include "app/startup.h"
#include "shell/menucommands.h"
#include "platform/pageprinter.h"
#include "platform/programexit.h"
#include "closecounter.h"
#include "luck/frmZelvo.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

using Answer = MessageBox::Answer;
using PrintResult = PagePrinter::Result;
// Lets the data table of printReportsOutcome hold these values, as test columns pass through Qt's
// metatype system.
Q_DECLARE_METATYPE(PrintResult)

class TestMenuCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exitAsksFirst_data();
    void exitAsksFirst();
    void printAnsweredNo();
    void printReportsOutcome_data();
    void printReportsOutcome();
    void printSendsClientAreaOnly();
    void modalCommandsRunAfterTheActivation_data();
    void modalCommandsRunAfterTheActivation();

private:
    std::unique_ptr<frmmain> m_main;
    CloseCounter* m_closes = nullptr;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    QList<int> m_exits;
    QList<QImage> m_pages;
    // What the replaced printer reports. It is read when a page is printed, so a test can set it
    // after init() has run.
    PrintResult m_printResult = PrintResult::Printed;
    // Optional, so that the replacement can start in init() and end at a chosen point in cleanup()
    // instead of lasting as long as the test object.
    std::optional<decltype(ProgramExit::end)::Override> m_exit;
    std::optional<decltype(PagePrinter::print)::Override> m_printer;
};

// Runs before every test function and every data row. One object serves them all, so the recorded
// lists and the printer's result are reset here, or a row would see what the previous one left.
void TestMenuCommands::init()
{
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_exits.clear();
    m_pages.clear();
    m_printResult = PrintResult::Printed;
    // Records the status and returns, so choosing to exit does not end the test process.
    m_exit.emplace(ProgramExit::end, [this](int status) { m_exits.append(status); });
    // Keeps the page and calls done before returning, so the outcome is reported in the same turn
    // of the event loop as the page is recorded.
    m_printer.emplace(PagePrinter::print, [this](const QImage& page, QObject*, auto done) {
        m_pages.append(page);
        done(m_printResult);
    });
    // Made after the replacements, so nothing the window does can reach the real ones.
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
    m_closes = new CloseCounter(m_main.get());
    // Panels are numbered one above the picture's index: index 1 shows panel 2.
    m_main->imgpic_Click(1); // the Pick 3 panel
}

void TestMenuCommands::cleanup()
{
    // The window goes first, while the replacements still stand, so its destruction is covered by
    // them too.
    m_main.reset();
    // This instance is not owned by the main window's pointer; left alone, it would carry over
    // into the next row.
    frmZelvo::destroyInstance();
    m_exit.reset();
    m_printer.reset();
    m_boxes.reset();
}

void TestMenuCommands::exitAsksFirst_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QList<int>>("exits");
    QTest::newRow("No keeps the program running") << Answer::No << QList<int> {};
    QTest::newRow("Yes ends it with status 0") << Answer::Yes << QList<int> { 0 };
}

void TestMenuCommands::exitAsksFirst()
{
    QFETCH(Answer, answer);
    QFETCH(QList<int>, exits);

    // Queued before the trigger, so the answer is ready when the question is asked.
    m_boxes->queue(answer);
    namedChild<QAction>(*m_main, "mnuFileExit")->trigger();

    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, "Are you sure you want to exit?");
    QCOMPARE(m_boxes->last().title, "* QUESTION *");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Question);
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::YesNo);
    // Read without a further wait: the answer has to be acted on in the same turn as the question.
    QCOMPARE(m_exits, exits);
    // Exit never goes through the windows' close handling.
    QCOMPARE(m_closes->count, 0);
    // Holds for Yes as well, because the replaced exit returns and the program carries on.
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->visiblePanel(), 2);
}

void TestMenuCommands::printAnsweredNo()
{
    m_boxes->queue(Answer::No);
    namedChild<QAction>(*m_main, "mnuPrint")->trigger();

    // Two boxes, but one queued answer: the question takes it, and the second box only informs.
    QTRY_COMPARE(m_boxes->count(), 2);
    const MessageBox::Request& ask = m_boxes->boxes().at(0);
    QCOMPARE(ask.text, "Are you sure you want to print?");
    QCOMPARE(ask.title, "* QUESTION *");
    QCOMPARE(ask.buttons, MessageBox::Buttons::YesNo);
    const MessageBox::Request& status = m_boxes->boxes().at(1);
    QCOMPARE(status.text, "Printing Canceled!");
    QCOMPARE(status.title, "Status.");
    QCOMPARE(status.icon, MessageBox::Icon::Information);
    QCOMPARE(status.buttons, MessageBox::Buttons::Ok);
    QVERIFY(m_pages.isEmpty());
}

void TestMenuCommands::printReportsOutcome_data()
{
    QTest::addColumn<PrintResult>("result");
    QTest::addColumn<QString>("says");
    // An empty text stands for no second box.
    QTest::newRow("printed: no message") << PrintResult::Printed << QString();
    QTest::newRow("no printer") << PrintResult::NoPrinter << "No default printer is set up";
    QTest::newRow("printer error") << PrintResult::Failed << "The page could not be printed";
}

void TestMenuCommands::printReportsOutcome()
{
    QFETCH(PrintResult, result);
    QFETCH(QString, says);

    m_printResult = result;
    m_boxes->queue(Answer::Yes);
    namedChild<QAction>(*m_main, "mnuPrint")->trigger();

    // Waits for the page, not for a number of boxes, since each row prints one page while the
    // boxes differ: one after success, two otherwise.
    QTRY_COMPARE(m_pages.size(), 1);
    if (says.isEmpty()) {
        QCOMPARE(m_boxes->count(), 1); // only the question
        return;
    }
    QCOMPARE(m_boxes->count(), 2);
    // Only the beginning is compared, so the message may go on with details.
    QVERIFY2(m_boxes->last().text.startsWith(says), qPrintable(m_boxes->last().text));
    QCOMPARE(m_boxes->last().title, "Print.");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Information);
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::Ok);
}

void TestMenuCommands::printSendsClientAreaOnly()
{
    namedChild<QAbstractButton>(*m_main, "cmdgenerate_2")->click();
    auto* number = namedChild<QLabel>(*m_main, "lblpick3_0");
    // The label must have left its "*" behind, so that the dark pixels counted below come from a
    // generated number.
    QVERIFY(number->text() != "*");

    m_boxes->queue(Answer::Yes);
    namedChild<QAction>(*m_main, "mnuPrint")->trigger();
    QTRY_COMPARE(m_pages.size(), 1);

    // The client area alone, at twice its size: no title bar, no menu bar.
    const QImage page = m_pages.first();
    QWidget* area = m_main->clientArea();
    QCOMPARE(page.size(), area->size() * 2);
    // With this ratio the page keeps the area's logical size: an area 100 wide gives 200 pixels at
    // ratio 2.
    QCOMPARE(page.devicePixelRatio(), 2.0);
    QCOMPARE(page.pixelColor(4, 4), QColor(0, 128, 0));
    // The visible panel, with the numbers it shows.
    const QPoint inPanel = m_main->fraMenu(2)->mapTo(area, QPoint(4, 4)) * 2;
    QCOMPARE(page.pixelColor(inPanel), QColor(0, 192, 0));
    // pixelColor() counts real pixels and ignores the ratio, so position and size are both
    // doubled: a label at (10, 20) starts at (20, 40) on the page.
    const QRect numberRect(number->mapTo(area, QPoint(0, 0)) * 2, number->size() * 2);
    const QColor face = number->palette().color(QPalette::Button);
    QCOMPARE(page.pixelColor(numberRect.topLeft() + QPoint(3, 3)), face);
    // Counts dark pixels on the lighter face. QRect's bottom() and right() are the last row and
    // column inside it, hence <= in both loops.
    int ink = 0;
    for (int y = numberRect.top(); y <= numberRect.bottom(); ++y)
        for (int x = numberRect.left(); x <= numberRect.right(); ++x)
            ink += page.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    QVERIFY2(ink > 10, "the number is drawn on its label");
}

void TestMenuCommands::modalCommandsRunAfterTheActivation_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption"); // as a screen reader names it
    QTest::addColumn<QString>("opens"); // the box asked or the modal window shown
    QTest::addColumn<bool>("byReader");
    struct Command {
        const char *menu, *item, *caption, *opens;
    };
    const Command commands[] = {
        { "mnuFile", "mnuFileExit", "Exit", "box Are you sure you want to exit?" },
        { "mnuFile", "mnuPrint", "Print", "box Are you sure you want to print?" },
        { "mnuFile", "mnuFileZelvo", "Add/Remove Zelvo", "window frmZelvo" },
        { "mnuAbout", "mnuAboutAbout", "About...", "window frmabout" },
    };
    // Four commands, each activated in two ways, give eight rows, such as "mnuPrint, press
    // action".
    for (const Command& c : commands) {
        for (bool byReader : { false, true }) {
            QTest::addRow("%s, %s", c.item, byReader ? "press action" : "trigger")
                << c.menu << c.item << c.caption << c.opens << byReader;
        }
    }
}

void TestMenuCommands::modalCommandsRunAfterTheActivation()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, opens);
    QFETCH(bool, byReader);

    // Records what was opened and closes a modal window from inside its loop.
    QStringList opened;
    // Left stopped until the activation has been checked; running earlier, it could clear a box or
    // close a window that opened too soon.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, m_main.get(), [&] {
        for (const MessageBox::Request& box : m_boxes->boxes())
            opened << QStringLiteral("box ") + box.text;
        // Cleared after copying, so the next tick does not list the same box again and spoil the
        // count of one.
        m_boxes->clear();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened << QStringLiteral("window ") + modal->objectName();
            // A modal window holds its caller in a nested loop, where this timer still fires;
            // without the close the command would not return.
            modal->close();
        }
    });

    if (byReader) {
        QAccessibleInterface* list
            = QAccessible::queryAccessibleInterface(namedChild<QMenu>(*m_main, menu));
        QAccessibleInterface* entry = nullptr;
        // A menu without an accessible interface skips the loop and leaves entry null, which the
        // check below reports by caption.
        for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == caption)
                entry = list->child(i);
        }
        QVERIFY2(entry != nullptr && entry->actionInterface() != nullptr, qPrintable(caption));
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        namedChild<QAction>(*m_main, item)->trigger();
    }
    // The activation has returned, and nothing has been asked or shown yet.
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The wait that follows runs the event loop, where the deferred command opens its box or
    // window and the timer records it.
    poll.start();
    QTRY_VERIFY2(opened.contains(opens), qPrintable(opened.join(", ")));
    QCOMPARE(opened.count(opens), 1);
}

RUVUD_TEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
