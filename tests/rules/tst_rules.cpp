/*
 * Checks the rules boxes of games 1 to 5 by three routes: the command called directly, the rules
 * buttons of the main window, and real message boxes for the game that has two. The first two
 * routes share one table of rows and compareBoxes, with a MessageBoxRecorder collecting the
 * requests. The direct route also compares the rules table with the same texts, and other indices
 * must give neither a box nor a table entry. Texts are compared whole, so each space and line end
 * in the constants counts.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "rules/rulescommands.h"
#include "rules/rulestable.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

namespace {

// Lines 2 to 12 of Ruvud 649 and Ontario 49.
const QString SixFromFortyNine = QStringLiteral(
    "\r\r"
    "1) Mark 6 numbers from 1 to 49 for each board you wish to play.\r"
    "2) Present the completed selection slip to an authorized retailer, and pay the appropriate "
    "price.\r"
    "\r"
    "TO WIN:\r"
    "\r"
    "Each set of 6 numbers must match as follows:\r"
    "\r"
    "- All 6 numbers for a jackpot prize\r"
    "- Or 5 main numbers  and the bonus number for a 2nd prize\r"
    "- Or 3, 4, or 5 main numbers for a 5th, 4th, or 3rd prize respectively.");

// The only rules here that take two boxes. This text and the next stay separate constants because
// each must arrive as a request of its own, in this order.
const QString Pick3First = QStringLiteral(
    "HOW TO PLAY ONTARIO PICK 3:\r"
    "\r"
    "1) You can play a STRAIGHT PLAY, or a BOX PLAY (Straight Play and Box Play are each comprised "
    "of 3 digits, which you select). Simply choose one digit from O to 9 in each column by placing "
    "a vertical mark. Do not mark more than one box per column.\r"
    "\r"
    "2) To play more than one day, select the number of consecutive days from 2 to 10 you want to "
    "play and mark the appropriate box in the # OF DAYS area on the right hand side of the "
    "selection slip.\r"
    "\r"
    "3) Choose the $ PER DAY you want to spend, either $1, $2, $5 or $10, and mark the appropriate "
    "box.\r"
    "\r"
    "4) Present the completed selection slip to an authorized retailer, and pay the appropriate "
    "price.\r"
    "\r"
    "There is more, click ok to continue . . .");

const QString Pick3Second = QStringLiteral(
    "The STRAIGHT PLAY wins if the 3 digit number you picked matches the 3 digit number IN THE "
    "EXACT ORDER. A number with the same 3 digits (e.g. 444) can be a winning STRAIGHT PLAY only. "
    "Odds of winning are 1 in 1,000.\r"
    "\r"
    "The BOX PLAY wins if the 3 digit number you pick matches the winning 3 digit number IN ANY "
    "ORDER. Odds of winning are 1 in 167. Prizes vary depending on the amount played and number of "
    "winners. There is no maximum prize amount per draw. There are no subsidiary prizes");

// Carries its heading in the text, unlike SixFromFortyNine, which gets one of two headings put
// before it in the rows.
const QString Super7 = QStringLiteral(
    "HOW TO PLAY SUPER 7:\r"
    "\r"
    "1) Mark 7 numbers from 1 to 47 for each board you wish to play at a price of $2.00 per "
    "board.\r"
    "\r"
    "2) Present the completed selection slip to an authorized retailer, and pay the appropriate "
    "price.\r"
    "\r"
    "On the draw date, ILC will draw 7 main numbers and 1 bonus number at random from among all "
    "numbers from 1 to 47.\r"
    "\r"
    "To win, each set of 7 numbers must match as follows: all 7 numbers for a jackpot prize, or 6 "
    "main numbers and the bonus number for a 2nd prize, or 3, 3+bonus, 4, 5, or 6 main numbers for "
    "a 7th, 6th, 5th, 4th or 3rd prize respectively.\r"
    "\r"
    "ILC determines from time to time a Prize Structure and calculates the amount of each prize in "
    "accordance with the Prize Structure then in force.");

const QString Lottario = QStringLiteral(
    "HOW TO PLAY LOTTARIO:\r"
    "\r"
    "1) Mark 6 numbers from 1 to 45 for each board. Pay $1.00 for each board played, and you will "
    "receive a second set of computer generated numbers.\r"
    "\r"
    "2) If you make a mistake, mark the VOID box. DO NOT ERASE. Then make your selection in the "
    "next board.\r"
    "\r"
    "3) Give your selection slip to your on line retailer.");

// The boxes a command asked for, against the titles and texts of the game's
// rules: an information box with OK alone for each, in order.
void compareBoxes(
    const MessageBoxRecorder& boxes, const QStringList& titles, const QStringList& texts)
{
    // A failed QCOMPARE leaves only this helper, so a caller with more to do must ask
    // QTest::currentTestFailed(). The count is checked first because the loop indexes titles by
    // it; texts must have as many entries as titles.
    QCOMPARE(boxes.count(), titles.size());
    for (int i = 0; i < boxes.count(); ++i) {
        const MessageBox::Request& box = boxes.boxes().at(i);
        QCOMPARE(box.title, titles.at(i));
        QCOMPARE(box.text, texts.at(i));
        QCOMPARE(box.icon, MessageBox::Icon::Information);
        QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
    }
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name ending in _data has added.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void boxesOfEachGame_data();
    void boxesOfEachGame();
    void nothingForOtherIndices_data();
    void nothingForOtherIndices();
    void pick3SecondBoxWaitsForTheFirst();
    void rulesButtonsOfTheMainWindow_data();
    void rulesButtonsOfTheMainWindow();
};

// Titles and texts run in parallel, one entry for each expected box, which is why Pick 3 repeats
// its title.
void TestRules::boxesOfEachGame_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("Ruvud 649") << 1 << QStringList { QStringLiteral("Ruvud 649 Information . . .") }
                               << QStringList { QStringLiteral("HOW TO PLAY RUVUD 649:")
                                      + SixFromFortyNine };
    QTest::newRow("Pick 3") << 2
                            << QStringList { QStringLiteral("Pick 3 Ruvud Information . . ."),
                                   QStringLiteral("Pick 3 Ruvud Information . . .") }
                            << QStringList { Pick3First, Pick3Second };
    QTest::newRow("Ontario 49")
        << 3 << QStringList { QStringLiteral("Ontario 49 Ruvud Information . . .") }
        << QStringList { QStringLiteral("HOW TO PLAY ONTARIO 49:") + SixFromFortyNine };
    QTest::newRow("Super 7") << 4 << QStringList { QStringLiteral("Super 7 Information . . .") }
                             << QStringList { Super7 };
    QTest::newRow("Lottario") << 5 << QStringList { QStringLiteral("LOTTARIO Information . . .") }
                              << QStringList { Lottario };
}

void TestRules::boxesOfEachGame()
{
    QFETCH(int, index);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, texts);

    MessageBoxRecorder boxes;
    Rules::cmdrules_Click(static_cast<std::int16_t>(index));
    compareBoxes(boxes, titles, texts);
    // Without this the test would go on after a mismatch in compareBoxes, since the failure
    // returned from the helper alone.
    if (QTest::currentTestFailed())
        return;

    // The table gives the same texts, line by line.
    const QList<Rules::RulesBox>* entry = Rules::rulesFor(static_cast<GameId>(index));
    QVERIFY(entry != nullptr);
    // Guards the at(i) calls below, which need as many table entries as expected texts.
    QCOMPARE(entry->size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(Rules::messageText(entry->at(i)), texts.at(i));
        // split keeps empty parts, so a blank line must be an empty entry of its own: a heading
        // followed by two \r and "1)" makes three lines, the middle one empty.
        QCOMPARE(entry->at(i).lines, texts.at(i).split(u'\r'));
    }
}

// 0 and 6 lie just outside the games 1 to 5, and 32767 is the largest value that the cast to
// std::int16_t keeps.
void TestRules::nothingForOtherIndices_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("game menu") << 0;
    QTest::newRow("Custom") << 6;
    QTest::newRow("seven") << 7;
    QTest::newRow("negative") << -1;
    QTest::newRow("largest") << 32767;
}

void TestRules::nothingForOtherIndices()
{
    QFETCH(int, index);
    MessageBoxRecorder boxes;
    Rules::cmdrules_Click(static_cast<std::int16_t>(index));
    QCOMPARE(boxes.count(), 0);
    QVERIFY(Rules::rulesFor(static_cast<GameId>(index)) == nullptr);
}

void TestRules::pick3SecondBoxWaitsForTheFirst()
{
    // Real boxes: the first is closed with Escape, the second with OK. Each
    // box is waited for at most five seconds; a box that does not come ends
    // the wait, closes whatever is still modal and fails with what was awaited.
    QStringList shown;
    QString lastText;
    QString stuck;
    QDeadlineTimer deadline(5000);
    // Runs from timers inside the event loop of the modal box, because the command does not return
    // while a box is up. It looks at the active modal widget, acts on it or not, and schedules
    // itself again as long as there is something to wait for.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!stuck.isEmpty()) {
            // Give up: close every box the command still shows.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            // Keeps polling after a box was rejected, since closing one may let the command show
            // the next.
            if (!deadline.hasExpired())
                QTimer::singleShot(10, qApp, answer);
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Both boxes have the same title, so the text tells them apart: a box with the text
        // already handled is the first one still closing, not the second.
        if (box == nullptr || box->text() == lastText) {
            if (deadline.hasExpired()) {
                stuck = shown.isEmpty()
                    ? QStringLiteral("the first Pick 3 rules box did not show within 5 s")
                    : QStringLiteral(
                        "the second Pick 3 rules box did not show within 5 s of the first closing");
                // The same deadline now limits the closing phase, which gets two seconds.
                deadline.setRemainingTime(2000);
            }
            QTimer::singleShot(10, qApp, answer); // the next box is not up yet
            return;
        }
        lastText = box->text();
        shown.append(box->windowTitle() + u'|' + box->text());
        // Each box gets its own five seconds: if the first shows after 3 s, the second has until 8
        // s after the start.
        deadline.setRemainingTime(5000);
        if (shown.size() == 1) {
            // Escape instead of OK shows that dismissing the first box does not cancel the second.
            QTest::keyClick(box, Qt::Key_Escape);
            QTimer::singleShot(0, qApp, answer);
        } else {
            box->button(QMessageBox::Ok)->click();
        }
    };
    // Must be scheduled before the command is called, as the call blocks until the boxes are
    // answered.
    QTimer::singleShot(0, qApp, answer);
    Rules::cmdrules_Click(2);
    // Checked here and not in the lambda, where a failed QVERIFY would leave only the lambda.
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));

    const QString title = QStringLiteral("Pick 3 Ruvud Information . . .");
    // Real boxes hold the text as displayText gives it, so the constants go through it too. The
    // outer parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(shown,
        (QStringList { title + u'|' + MessageBox::displayText(Pick3First),
            title + u'|' + MessageBox::displayText(Pick3Second) }));
}

void TestRules::rulesButtonsOfTheMainWindow_data()
{
    boxesOfEachGame_data();
}

void TestRules::rulesButtonsOfTheMainWindow()
{
    QFETCH(int, index);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, texts);

    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& window = *shown;
    // Pictures count from 0 and panels from 1: for Ontario 49, index 3, picture 2 is clicked and
    // panel 3 must show.
    window.imgpic_Click(static_cast<std::int16_t>(index - 1));
    QCOMPARE(window.visiblePanel(), index);

    MessageBoxRecorder boxes;
    // A mouse click on the named button, not a call of the command, so the link from each button
    // to its own game is tested as well.
    QTest::mouseClick(namedChild<QAbstractButton>(window, QStringLiteral("cmdrules_%1").arg(index)),
        Qt::LeftButton);
    compareBoxes(boxes, titles, texts);
}

RUVUD_TEST_MAIN(TestRules)
#include "tst_rules.moc"
