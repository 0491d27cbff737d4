#include <optional>

#include <QAction>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "platform/pageprinter.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// A print server that takes the connection and never says a word: the
// interface keeps running while the page waits, and after the time limit
// the print is reported as failed.
class TestPrintUnanswered : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interfaceStaysResponsiveAndTheFailureIsTold();
    void cleanupTestCase();

private:
    // Listens, and never accepts: the system completes the connection all
    // the same, and the client's request goes unanswered.
    QTcpServer m_silent;
    // The time limit shortened for the test case.
    std::optional<decltype(PagePrinter::timeLimitMs)::Override> m_shortLimit;
};

void TestPrintUnanswered::initTestCase()
{
    QVERIFY(m_silent.listen(QHostAddress::LocalHost));
    m_silent.pauseAccepting();
    // Before Qt's print support first asks libcups anything.
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(m_silent.serverPort()));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    m_shortLimit.emplace(PagePrinter::timeLimitMs, [] { return 2000; });
}

void TestPrintUnanswered::cleanupTestCase()
{
    m_shortLimit.reset();
}

void TestPrintUnanswered::interfaceStaysResponsiveAndTheFailureIsTold()
{
    // A frozen interface thread would never come back to fail this test.
    std::atomic<bool> finished = false;
    std::thread watchdog([&finished] {
        for (int waited = 0; !finished; waited += 100) {
            if (waited > 30000) {
                std::fprintf(stderr, "FAIL!  : the interface thread froze inside Print\n");
                std::fflush(stderr);
                std::_Exit(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    MessageBoxRecorder boxes;
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;

    // Ticks of the interface thread while the page waits.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(50);

    boxes.queue(MessageBox::Answer::Yes);
    QElapsedTimer clock;
    clock.start();
    namedChild<QAction>(main, "mnuPrint")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 2, 20000);
    const qint64 took = clock.elapsed();
    finished = true;
    watchdog.join();

    QCOMPARE(boxes.last().title, "Print.");
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Information);
    QVERIFY2(boxes.last().text.startsWith("The page could not be printed"),
        qPrintable(boxes.last().text));
    QVERIFY2(took >= 2000, qPrintable(QString::number(took)));
    // About one tick every 50 ms all along: the thread never stopped.
    QVERIFY2(ticks >= took / 50 / 2,
        qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(took)));
}

RUVUD_TEST_MAIN(TestPrintUnanswered)
#include "tst_print_unanswered.moc"
