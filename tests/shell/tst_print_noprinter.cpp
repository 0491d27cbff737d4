/*
 * Prints from a shown main window with a queued Yes and checks that the second message box, an
 * information box, says no default printer is set up and nothing was printed.
 */
#include <QAction>
#include <QTest>

#include "app/startup.h"
#include "platform/pageprinter.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

// Run with CUPS_SERVER naming a socket where no scheduler listens: the
// system has no printer at all.
class TestPrintNoPrinter : public QObject
{
    Q_OBJECT

private slots:
    void reportsThatNothingWasPrinted();
};

void TestPrintNoPrinter::reportsThatNothingWasPrinted()
{
    MessageBoxRecorder boxes;
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;

    boxes.queue(MessageBox::Answer::Yes);
    namedChild<QAction>(main, "mnuPrint")->trigger();

    // Polls while events run, since the report may come after trigger() has returned; the first
    // box takes the queued Yes.
    QTRY_COMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().title, "Print.");
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Information);
    QVERIFY2(boxes.last().text.startsWith("No default printer is set up, so nothing was printed."),
        qPrintable(boxes.last().text));
}

RUVUD_TEST_MAIN(TestPrintNoPrinter)
#include "tst_print_noprinter.moc"
