#include <QTest>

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
};

void TestGameCatalogue::records_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("pool");
    QTest::addColumn<bool>("allDifferent");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("status");

    QTest::newRow("Ruvud 649") << 1 << "Ruvud 649" << 6 << 1 << 49 << 49 << true << "lbl649"
                               << "fraRuvud649"
                               << "The generated numbers will appear in here: 6 numbers from 1-49"
                               << 1;
    QTest::newRow("Pick 3") << 2 << "Pick 3" << 3 << 0 << 9 << 10 << false << "lblpick3"
                            << "fraPick3"
                            << "The generated numbers will appear in here: 3 numbers from 0-9" << 2;
    QTest::newRow("Ontario 49") << 3 << "Ontario 49" << 6 << 1 << 49 << 49 << true << "lblontario49"
                                << "fraontario49"
                                << "The generated numbers will appear in here: 6 numbers from 1-49"
                                << 3;
    QTest::newRow("Super 7") << 4 << "Super 7" << 7 << 1 << 47 << 47 << true << "lblsuper7"
                             << "fraSuper7"
                             << "The generated numbers will appear in here: 7 numbers from 1-47"
                             << 4;
    QTest::newRow("Lottario") << 5 << "Lottario" << 6 << 1 << 45 << 45 << true << "lbllottario"
                              << "fraLottario"
                              << "The generated numbers will appear in here: 6 numbers from 1-45"
                              << 5;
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
    QTEST(str(game->name), "name");
    QTEST(int(game->count), "count");
    QTEST(int(game->lowest), "lowest");
    QTEST(int(game->highest), "highest");
    QTEST(game->poolSize(), "pool");
    QTEST(game->allDifferent, "allDifferent");
    QTEST(str(game->numberLabels), "labels");
    QTEST(str(game->numberFrame), "frame");
    QTEST(str(game->frameCaption), "caption");
    QTEST(int(game->statusLabelIndex), "status");
    QVERIFY(game->count <= game->poolSize());
}

void TestGameCatalogue::noRecordForOtherIds_data()
{
    QTest::addColumn<int>("id");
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
    QVERIFY(custom->numberLabels.empty());
    QVERIFY(custom->numberFrame.empty());
    QCOMPARE(custom->statusLabelIndex, 0);
    QCOMPARE(custom->poolSize(), 0);
}

RUVUD_TEST_MAIN(TestGameCatalogue)
#include "tst_gamecatalogue.moc"
