/*
 * Exercises Generate and Clear on a real main window, mostly by clicking their buttons, and reads
 * the outcome from the number and status labels. Each test function and data row gets a fresh
 * window from init(), while cleanup() destroys it and resets the flag that all tests share. Tests
 * that need known numbers put a scripted source in place of Random::source, so the labels can be
 * compared with draws worked out by hand; the others check ranges, distinctness, reseeding or
 * which labels change.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <set>

#include "app/startup.h"
#include "games/gamecatalogue.h"
#include "play/generatecommands.h"
#include "platform/randomsource.h"
#include "shell/frmmain.h"
#include "shell/gamelayout.h"
#include "platform/ruvud.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/scriptedrandomsource.h"
#include "support/scripteddraw.h"
#include "support/testmain.h"

class TestGenerateCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void generateFillsAValidDraw_data();
    void generateFillsAValidDraw();
    void statusLabelFollowsTheFlag();
    void clearHidesAllStatusLabelsResetsOneGame();
    void generateLeavesOtherGamesAlone();
    void twoGeneratesDrawIndependently();
    void numbersShowAsPlainDecimals_data();
    void numbersShowAsPlainDecimals();
    void hourglassCoversTheDraw();
    void customPanelDrawsNothing();

private:
    QLabel* label(const QString& name) { return namedChild<QLabel>(*m_window, name); }
    QStringList numbers(GameId id);
    void press(const char* array, int index)
    {
        // Control names are the array name and an index, such as cmdgenerate_3. click() also works
        // on a button that is not visible, so a game's panel need not be opened first, but it does
        // nothing on a disabled one.
        namedChild<QAbstractButton>(*m_window, QStringLiteral("%1_%2").arg(array).arg(index))
            ->click();
    }
    bool statusShown(int index)
    {
        // isHidden() tells the label's own state; isVisible() would also be false when only a
        // parent is hidden.
        return !label(QStringLiteral("lblZelvoStatus_%1").arg(index))->isHidden();
    }

    std::unique_ptr<frmmain> m_window;
};

QStringList TestGenerateCommands::numbers(GameId id)
{
    // The id must be in the catalogue, since the result is dereferenced unchecked. A game with a
    // count of 0 gives an empty list.
    const GameInfo& game = *findGame(id);
    QStringList texts;
    for (int k = 0; k < game.count; ++k)
        texts << label(
            QStringLiteral("%1_%2").arg(QLatin1String(layoutOf(id).numberLabels.data())).arg(k))
                     ->text();
    return texts;
}

void TestGenerateCommands::init()
{
    m_window = makeShownMainWindow();
    QVERIFY(m_window);
}

void TestGenerateCommands::cleanup()
{
    m_window.reset();
    // The flag outlives the window, and some tests end with it true, which would otherwise carry
    // over into the next test.
    Ruvud::gZelvoAdded = false;
}

void TestGenerateCommands::generateFillsAValidDraw_data()
{
    QTest::addColumn<int>("game");
    for (const GameInfo& game : GameCatalogue) {
        if (game.count > 0)
            QTest::newRow(game.name.data()) << int(game.id);
    }
}

void TestGenerateCommands::generateFillsAValidDraw()
{
    QFETCH(int, game);
    const GameInfo& info = *findGame(static_cast<GameId>(game));
    // The pictures are indexed from 0 and the games from 1, so game 3 is opened with index 2.
    m_window->imgpic_Click(static_cast<std::int16_t>(game - 1));
    QCOMPARE(numbers(info.id), QStringList(info.count, QStringLiteral("*")));
    // The count runs on across tests, so only its growth is compared: one reseed per Generate.
    const auto reseeds = Random::reseedCount();
    for (int round = 0; round < 3; ++round) {
        press("cmdgenerate", game);
        QCOMPARE(Random::reseedCount(), reseeds + round + 1);
        const QStringList shown = numbers(info.id);
        std::set<int> distinct;
        for (const QString& text : shown) {
            bool ok = false;
            const int n = text.toInt(&ok);
            QVERIFY2(ok, qPrintable(text));
            QVERIFY(n >= info.lowest && n <= info.highest);
            distinct.insert(n);
        }
        // The set drops repeats, so its size equals the count only if all numbers differ. Pick 3
        // may repeat a number and is left out.
        if (info.allDifferent)
            QCOMPARE(int(distinct.size()), int(info.count));
    }
    press("cmdclear", game);
    QCOMPARE(numbers(info.id), QStringList(info.count, QStringLiteral("*")));
}

void TestGenerateCommands::statusLabelFollowsTheFlag()
{
    m_window->imgpic_Click(2);
    Ruvud::gZelvoAdded = true;
    press("cmdgenerate", 3);
    QVERIFY(statusShown(3));
    QCOMPARE(
        label("lblZelvoStatus_3")->text(), QStringLiteral("These numbers are filled with Zelvo."));
    // The flag going false leaves the label until the next Generate.
    Ruvud::gZelvoAdded = false;
    QVERIFY(statusShown(3));
    press("cmdgenerate", 3);
    QVERIFY(!statusShown(3));
}

void TestGenerateCommands::clearHidesAllStatusLabelsResetsOneGame()
{
    Ruvud::gZelvoAdded = true;
    press("cmdgenerate", 1);
    press("cmdgenerate", 4);
    // Taken before game 4 is cleared, to show below that game 1 keeps its numbers although its
    // status label is hidden too.
    const QStringList ruvud = numbers(1);
    QVERIFY(statusShown(1) && statusShown(4));
    press("cmdclear", 4);
    // Index 0 is the label of Custom, game 6; the other games use their id as the index.
    for (int i = 0; i <= 5; ++i)
        QVERIFY(!statusShown(i));
    QCOMPARE(numbers(4), QStringList(7, QStringLiteral("*")));
    QCOMPARE(numbers(1), ruvud);
    QCOMPARE(Ruvud::gZelvoAdded, true);

    // Clear on labels that already show "*" changes nothing else.
    press("cmdclear", 4);
    QCOMPARE(numbers(4), QStringList(7, QStringLiteral("*")));
}

void TestGenerateCommands::generateLeavesOtherGamesAlone()
{
    Ruvud::gZelvoAdded = true;
    press("cmdgenerate", 5);
    const QStringList lottario = numbers(5);
    // With the flag now false, Generate for game 2 must hide at most its own status label: that of
    // game 5 stays up from the draw before.
    Ruvud::gZelvoAdded = false;
    press("cmdgenerate", 2);
    QCOMPARE(numbers(5), lottario);
    QVERIFY(statusShown(5));
    QVERIFY(!statusShown(2));
}

// Each Generate draws from a fresh pool with fresh values: the first draw
// exchanges 1 and 49, and the second, whose exchanges are all idle, must
// find 1 at position 0 again. The second draw also differs from the first
// on every label, so a label that Generate skipped would show.
void TestGenerateCommands::twoGeneratesDrawIndependently()
{
    // Position p of a fresh pool holds p + 1. Exchanging positions 0 and 48 puts 49 first, so
    // picking positions 0 to 5 gives 49, 2, 3, 4, 5, 6. The second script picks 0, 10, 20, 30, 40,
    // 48 and gives 1, 11, 21, 31, 41, 49; a pool kept from the first draw would start with 49 and
    // end with 1.
    const DrawScript first { 49, { { 0, { 0, 48 } } }, { 0, 1, 2, 3, 4, 5 } };
    const DrawScript second { 49, {}, { 0, 10, 20, 30, 40, 48 } };
    ScriptedRandomSource source(scriptValues({ first, second }));
    // The lambda refers to source, which is declared first and so is destroyed after the override
    // object.
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    const auto reseeds = Random::reseedCount();

    press("cmdgenerate", 1);
    QCOMPARE(numbers(1), QStringList({ "49", "2", "3", "4", "5", "6" }));
    // The draw must use up exactly its own script, or the second draw would start at the wrong
    // value.
    QCOMPARE(source.consumed(), first.size());

    press("cmdgenerate", 1);
    QCOMPARE(numbers(1), QStringList({ "1", "11", "21", "31", "41", "49" }));
    QCOMPARE(source.consumed(), first.size() + second.size());
    QCOMPARE(Random::reseedCount(), reseeds + 2);
}

void TestGenerateCommands::numbersShowAsPlainDecimals_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<DrawScript>("script");
    QTest::addColumn<QStringList>("shown");
    // Pick 3 starts at 0, so a position is shown as it is, and 0 may come twice. In the next row
    // numbers start at 1: position 6 shows as "7", without a leading zero.
    QTest::newRow("Pick 3: zeros")
        << 2 << DrawScript { 10, {}, { 0, 7, 0 } } << QStringList { "0", "7", "0" };
    QTest::newRow("Ruvud 649: one and two digits")
        << 1 << DrawScript { 49, {}, { 6, 48, 0, 9, 20, 30 } }
        << QStringList { "7", "49", "1", "10", "21", "31" };
}

void TestGenerateCommands::numbersShowAsPlainDecimals()
{
    QFETCH(int, game);
    QFETCH(DrawScript, script);
    ScriptedRandomSource source(script.values());
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    press("cmdgenerate", game);
    QTEST(numbers(static_cast<GameId>(game)), "shown");
}

void TestGenerateCommands::hourglassCoversTheDraw()
{
    // Starts as the arrow, so the test fails if the draw never asks for the value at index 1.
    Qt::CursorShape during = Qt::ArrowCursor;
    // The callback runs inside the draw, which lets it read the cursor while Generate is still
    // busy. Its values run from 0.0 to 0.9 and so stay below 1.
    ScriptedRandomSource source({ 0.0f }, [&](std::size_t index) {
        if (index == 1)
            during = m_window->cursor().shape();
        return (index % 10) / 10.0f;
    });
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    press("cmdgenerate", 2);
    QCOMPARE(during, Qt::WaitCursor);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestGenerateCommands::customPanelDrawsNothing()
{
    ScriptedRandomSource source({});
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    Ruvud::gZelvoAdded = true;
    // The handlers are called directly, without looking up a button. Generate still shows the
    // status label for Custom but must not take a single random value.
    cmdgenerate_Click(*m_window, 6);
    QVERIFY(statusShown(0));
    QCOMPARE(source.consumed(), std::size_t(0));
    cmdclear_Click(*m_window, 6);
    QVERIFY(!statusShown(0));
}

RUVUD_TEST_MAIN(TestGenerateCommands)
#include "tst_generatecommands.moc"
