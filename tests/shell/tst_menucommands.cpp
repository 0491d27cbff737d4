#include <QTest>

#include "shell/menucommands.h"
#include "shell/pageprinter.h"
#include "standinmain.h"
#include "support/seams.h"
#include "support/testmain.h"

using Answer = MessageBox::Answer;
using PrintResult = PagePrinter::Result;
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

private:
    std::unique_ptr<StandInMain> m_main;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    QList<int> m_exits;
    QList<QImage> m_pages;
    PrintResult m_printResult = PrintResult::Printed;
};

void TestMenuCommands::init()
{
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_exits.clear();
    m_pages.clear();
    m_printResult = PrintResult::Printed;
    MenuCommands::setExitHandler([this](int status) { m_exits.append(status); });
    PagePrinter::setHandler([this](const QImage& page) {
        m_pages.append(page);
        return m_printResult;
    });
    m_main = std::make_unique<StandInMain>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestMenuCommands::cleanup()
{
    m_main.reset();
    MenuCommands::setExitHandler({});
    PagePrinter::setHandler({});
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

    m_boxes->queue(answer);
    m_main->findChild<QAction*>("mnuFileExit")->trigger();

    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, "Are you sure you want to exit?");
    QCOMPARE(m_boxes->last().title, "* QUESTION *");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Question);
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(m_exits, exits);
    // Exit never goes through the windows' close handling.
    QCOMPARE(m_main->closeRequests, 0);
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->findChild<QFrame*>("fraMenu_1")->isVisible());
}

void TestMenuCommands::printAnsweredNo()
{
    m_boxes->queue(Answer::No);
    m_main->findChild<QAction*>("mnuPrint")->trigger();

    QCOMPARE(m_boxes->count(), 2);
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
    m_main->findChild<QAction*>("mnuPrint")->trigger();

    QCOMPARE(m_pages.size(), 1);
    if (says.isEmpty()) {
        QCOMPARE(m_boxes->count(), 1); // only the question
        return;
    }
    QCOMPARE(m_boxes->count(), 2);
    QVERIFY2(m_boxes->last().text.startsWith(says), qPrintable(m_boxes->last().text));
    QCOMPARE(m_boxes->last().title, "Print.");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Information);
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::Ok);
}

void TestMenuCommands::printSendsClientAreaOnly()
{
    m_boxes->queue(Answer::Yes);
    m_main->findChild<QAction*>("mnuPrint")->trigger();
    QCOMPARE(m_pages.size(), 1);

    // The client area alone, at twice its size: no title bar, no menu bar.
    const QImage page = m_pages.first();
    QWidget* area = m_main->clientArea();
    QCOMPARE(page.size(), area->size() * 2);
    QCOMPARE(page.devicePixelRatio(), 2.0);
    QCOMPARE(page.pixelColor(4, 4), QColor(0, 128, 0));
    auto* panel = m_main->findChild<QFrame*>("fraMenu_1");
    const QPoint inPanel = panel->mapTo(area, QPoint(4, 4)) * 2;
    QCOMPARE(page.pixelColor(inPanel), QColor(0, 192, 0));
    auto* number = m_main->findChild<QLabel*>("lbl649_0");
    const QPoint inNumber = number->mapTo(area, QPoint(2, 2)) * 2;
    QCOMPARE(page.pixelColor(inNumber), number->palette().color(QPalette::Button));
}

RUVUD_TEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
