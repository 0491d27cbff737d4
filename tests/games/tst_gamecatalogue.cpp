/*
 * Checks the game catalogue against a table of rules written out by hand, so a rule changed in one
 * place alone shows as a mismatch. Rows with numbers feed a data-driven test that looks a game up
 * by id and compares its fields one by one; the row without numbers has its own test. A check in
 * the other direction walks the catalogue and asks for a row per id, and ids outside the table
 * must find nothing.
 */
#include <QTest>

#include <algorithm>
#include <iterator>

#include "games/gamecatalogue.h"
#include "support/testmain.h"

class TestGameCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void noRecordForOtherIds_data();
    void noRecordForOtherIds();
    void customHasNoNumbers();
    void everyGameIsDesigned();
};

namespace {

// The games' rules as designed: the one copy of them in the tests.
struct DesignedGame {
    int id;
    const char* name;
    // The pool is highest - lowest + 1 for games with numbers: 49 for 1 to 49, 10 for 0 to 9.
    // Custom must give 0, where that sum would give 1.
    int count, lowest, highest, pool;
    bool allDifferent;
};

constexpr DesignedGame Designed[] = {
    { 1, "Ruvud 649", 6, 1, 49, 49, true },
    { 2, "Pick 3", 3, 0, 9, 10, false },
    { 3, "Ontario 49", 6, 1, 49, 49, true },
    { 4, "Super 7", 7, 1, 47, 47, true },
    { 5, "Lottario", 6, 1, 45, 45, true },
    { 6, "Custom", 0, 0, 0, 0, false },
};

} // namespace

void TestGameCatalogue::records_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("pool");
    QTest::addColumn<bool>("allDifferent");

    for (const DesignedGame& game : Designed) {
        if (game.count == 0)
            continue; // Custom: customHasNoNumbers
        QTest::newRow(game.name) << game.id << game.name << game.count << game.lowest
                                 << game.highest << game.pool << game.allDifferent;
    }
}

void TestGameCatalogue::everyGameIsDesigned()
{
    // A game added to the catalogue needs its designed rules here.
    for (const GameInfo& game : GameCatalogue) {
        const bool designed = std::any_of(std::begin(Designed), std::end(Designed),
            [&](const DesignedGame& row) { return row.id == game.id; });
        QVERIFY2(designed, game.name.data());
    }
    // With every catalogue id found above, equal sizes also catch a row here whose game is gone
    // from the catalogue, provided no id occurs twice.
    QCOMPARE(std::size(Designed), GameCatalogue.size());
}

static QString str(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void TestGameCatalogue::records()
{
    QFETCH(int, id);
    const GameInfo* game = findGame(static_cast<GameId>(id));
    QVERIFY(game != nullptr);
    QCOMPARE(game->id, id);
    QCOMPARE(str(game->name), QTest::currentDataTag());
    // QTEST fetches the named column itself and needs the value to have the column's type, hence
    // the int() casts below.
    QTEST(str(game->name), "name");
    QTEST(int(game->count), "count");
    QTEST(int(game->lowest), "lowest");
    QTEST(int(game->highest), "highest");
    QTEST(game->poolSize(), "pool");
    QTEST(game->allDifferent, "allDifferent");
    QVERIFY(game->count <= game->poolSize());
}

void TestGameCatalogue::noRecordForOtherIds_data()
{
    QTest::addColumn<int>("id");
    // 0 and 7 lie just outside the designed ids 1 to 6; the last two are the ends of the signed
    // 16-bit range.
    for (int id : { 0, 7, -1, 100, -32768, 32767 })
        QTest::addRow("%d", id) << id;
}

void TestGameCatalogue::noRecordForOtherIds()
{
    QFETCH(int, id);
    QCOMPARE(findGame(static_cast<GameId>(id)), nullptr);
}

void TestGameCatalogue::customHasNoNumbers()
{
    const GameInfo* custom = findGame(6);
    QVERIFY(custom != nullptr);
    QCOMPARE(str(custom->name), QStringLiteral("Custom"));
    QCOMPARE(custom->count, 0);
    QVERIFY(!custom->drawsNumbers());
    QCOMPARE(custom->poolSize(), 0);
}

RUVUD_TEST_MAIN(TestGameCatalogue)
#include "tst_gamecatalogue.moc"
