/*
 * Holds the rules text of the games and looks it up by game id. The table is built on the first
 * request and kept for the rest of the run; a caller gets a pointer to a game's boxes and turns
 * each box into one message text. Wording that several games share is written once above the
 * table, so a change there reaches each game that uses it.
 */
#include "rulestable.h"

namespace Rules {

namespace {

// The step that Ruvud 649, Ontario 49 and Super 7 share.
const QString PresentSlip = QStringLiteral(
    "2) Present the completed selection slip to an authorized retailer, and pay the appropriate "
    "price.");

// Everything after the heading, the same for Ruvud 649 and Ontario 49.
const QStringList SixFromFortyNine {
    QString(),
    QStringLiteral("1) Mark 6 numbers from 1 to 49 for each board you wish to play."),
    PresentSlip,
    QString(),
    QStringLiteral("TO WIN:"),
    QString(),
    QStringLiteral("Each set of 6 numbers must match as follows:"),
    QString(),
    QStringLiteral("- All 6 numbers for a jackpot prize"),
    QStringLiteral("- Or 5 main numbers  and the bonus number for a 2nd prize"),
    QStringLiteral("- Or 3, 4, or 5 main numbers for a 5th, 4th, or 3rd prize respectively."),
};

// Reads the shared texts above, which are file-level objects built at program start. The first
// request for the table must therefore not come from the start-up initialiser of another source
// file, where the order of construction is not fixed.
RulesTable makeTable()
{
    RulesTable table;

    // The game's own heading goes in front of the 11 shared lines, which makes a box of 12. The
    // shared list begins with an empty line, so the heading needs none after it.
    table.insert(1,
        { RulesBox { QStringLiteral("Ruvud 649 Information . . ."),
            QStringList { QStringLiteral("HOW TO PLAY RUVUD 649:") } + SixFromFortyNine } });

    const QString pick3Title = QStringLiteral("Pick 3 Ruvud Information . . .");
    // The only game here with two boxes. Their order in the list is the order they are shown in,
    // and the first ends by telling the user to continue, so it has to stay first. The odds in the
    // second follow from the 1,000 possible numbers: one exact order gives 1 in 1,000, and three
    // different digits can stand in 6 orders, which gives 1000 / 6, or about 167.
    table.insert(2,
        { RulesBox { pick3Title,
              {
                  QStringLiteral("HOW TO PLAY ONTARIO PICK 3:"),
                  QString(),
                  QStringLiteral(
                      "1) You can play a STRAIGHT PLAY, or a BOX PLAY (Straight Play and Box "
                      "Play are each comprised of 3 digits, which you select). Simply choose "
                      "one digit from O to 9 in each column by placing a vertical mark. Do not "
                      "mark more than one box per column."),
                  QString(),
                  QStringLiteral(
                      "2) To play more than one day, select the number of consecutive days "
                      "from 2 to 10 you want to play and mark the appropriate box in the # OF "
                      "DAYS area on the right hand side of the selection slip."),
                  QString(),
                  QStringLiteral("3) Choose the $ PER DAY you want to spend, either $1, $2, $5 "
                                 "or $10, and mark the appropriate box."),
                  QString(),
                  QStringLiteral("4) Present the completed selection slip to an authorized "
                                 "retailer, and pay the appropriate price."),
                  QString(),
                  QStringLiteral("There is more, click ok to continue . . ."),
              } },
            RulesBox { pick3Title,
                {
                    QStringLiteral(
                        "The STRAIGHT PLAY wins if the 3 digit number you picked matches the 3 "
                        "digit number IN THE EXACT ORDER. A number with the same 3 digits (e.g. "
                        "444) can be a winning STRAIGHT PLAY only. Odds of winning are 1 in "
                        "1,000."),
                    QString(),
                    QStringLiteral(
                        "The BOX PLAY wins if the 3 digit number you pick matches the winning 3 "
                        "digit number IN ANY ORDER. Odds of winning are 1 in 167. Prizes vary "
                        "depending on the amount played and number of winners. There is no "
                        "maximum prize amount per draw. There are no subsidiary prizes"),
                } } });

    // Differs from game 1 only in title and heading; a rule that changes for just one of the two
    // must first be taken out of the shared list.
    table.insert(3,
        { RulesBox { QStringLiteral("Ontario 49 Ruvud Information . . ."),
            QStringList { QStringLiteral("HOW TO PLAY ONTARIO 49:") } + SixFromFortyNine } });

    // Shares only the second step with the 6 from 49 games, as its numbers and prizes differ. The
    // prize line pairs its two lists in order: 3 numbers win the 7th prize, 3 and the bonus the
    // 6th, 4 the 5th, 5 the 4th and 6 the 3rd.
    table.insert(4,
        { RulesBox { QStringLiteral("Super 7 Information . . ."),
            {
                QStringLiteral("HOW TO PLAY SUPER 7:"),
                QString(),
                QStringLiteral("1) Mark 7 numbers from 1 to 47 for each board you wish "
                               "to play at a price of $2.00 per board."),
                QString(),
                PresentSlip,
                QString(),
                QStringLiteral("On the draw date, ILC will draw 7 main numbers and 1 "
                               "bonus number at random from among all numbers from 1 to "
                               "47."),
                QString(),
                QStringLiteral("To win, each set of 7 numbers must match as follows: all 7 numbers "
                               "for a jackpot prize, or 6 main numbers and the bonus number for a "
                               "2nd prize, or 3, 3+bonus, 4, 5, or 6 main numbers for a 7th, 6th, "
                               "5th, 4th or 3rd prize respectively."),
                QString(),
                QStringLiteral("ILC determines from time to time a Prize Structure and "
                               "calculates the amount of each prize in accordance with "
                               "the Prize Structure then in force."),
            } } });

    // Does not take the shared slip step: that text carries the number 2, which here belongs to
    // the advice on mistakes, and handing in the slip is step 3.
    table.insert(5,
        { RulesBox { QStringLiteral("LOTTARIO Information . . ."),
            {
                QStringLiteral("HOW TO PLAY LOTTARIO:"),
                QString(),
                QStringLiteral("1) Mark 6 numbers from 1 to 45 for each board. Pay $1.00 "
                               "for each board played, and you will receive a second "
                               "set of computer generated numbers."),
                QString(),
                QStringLiteral("2) If you make a mistake, mark the VOID box. DO NOT "
                               "ERASE. Then make your selection in the next board."),
                QString(),
                QStringLiteral("3) Give your selection slip to your on line retailer."),
            } } });

    return table;
}

} // namespace

const RulesTable& rulesTable()
{
    // A local static is built once, on the first call, even if several threads make that call
    // together. Later calls return the same table, so references and pointers into it hold until
    // the program's static objects are destroyed.
    static const RulesTable table = makeTable();
    return table;
}

const QList<RulesBox>* rulesFor(GameId id)
{
    const RulesTable& table = rulesTable();
    const auto entry = table.constFind(id);
    // The pointer leads into the table itself, so the caller must not delete it. An id without an
    // entry, such as 0 or 6, gives null, which callers have to check before reading the boxes.
    return entry == table.constEnd() ? nullptr : &entry.value();
}

QString messageText(const RulesBox& box)
{
    // The separator goes between lines and not after the last, so "A", an empty line and "B"
    // become A, two carriage returns and B, which leaves one blank line between them. A box
    // without lines gives an empty text.
    return box.lines.join(u'\r');
}

} // namespace Rules
