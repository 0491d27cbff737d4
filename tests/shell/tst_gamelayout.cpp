#include <QTest>

#include "shell/gamelayout.h"
#include "support/testmain.h"

// The control-array names and the frame caption of each game's panel, as
// designed; the rest of the layout is read from the live window by the
// main window's design table.
class TestGameLayout : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void customHasNoNumbers();
};

static QString str(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void TestGameLayout::names_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("status");

    QTest::newRow("Ruvud 649") << 1 << "lbl649"
                               << "fraRuvud649"
                               << "The generated numbers will appear in here: 6 numbers from 1-49"
                               << 1;
    QTest::newRow("Pick 3") << 2 << "lblpick3"
                            << "fraPick3"
                            << "The generated numbers will appear in here: 3 numbers from 0-9" << 2;
    QTest::newRow("Ontario 49") << 3 << "lblontario49"
                                << "fraontario49"
                                << "The generated numbers will appear in here: 6 numbers from 1-49"
                                << 3;
    QTest::newRow("Super 7") << 4 << "lblsuper7"
                             << "fraSuper7"
                             << "The generated numbers will appear in here: 7 numbers from 1-47"
                             << 4;
    QTest::newRow("Lottario") << 5 << "lbllottario"
                              << "fraLottario"
                              << "The generated numbers will appear in here: 6 numbers from 1-45"
                              << 5;
}

void TestGameLayout::names()
{
    QFETCH(int, id);
    const GameLayout& layout = layoutOf(static_cast<GameId>(id));
    QCOMPARE(layout.game, id);
    QTEST(str(layout.numberLabels), "labels");
    QTEST(str(layout.numberFrame), "frame");
    QTEST(str(layout.frameCaption), "caption");
    QTEST(int(layout.statusIndex), "status");
}

void TestGameLayout::customHasNoNumbers()
{
    const GameLayout& custom = layoutOf(6);
    QCOMPARE(custom.game, 6);
    QVERIFY(custom.numberLabels.empty());
    QVERIFY(custom.numberFrame.empty());
    QCOMPARE(custom.statusIndex, 0);
}

RUVUD_TEST_MAIN(TestGameLayout)
#include "tst_gamelayout.moc"
