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
    void namesAsDesigned();
};

void TestGameLayout::namesAsDesigned()
{
    const struct {
        GameId game;
        const char* labels;
        const char* frame;
        const char* caption;
        int status; // the index of its status label and Add/Remove Zelvo button
    } designed[] = {
        { 1, "lbl649", "fraRuvud649",
            "The generated numbers will appear in here: 6 numbers from 1-49", 1 },
        { 2, "lblpick3", "fraPick3",
            "The generated numbers will appear in here: 3 numbers from 0-9", 2 },
        { 3, "lblontario49", "fraontario49",
            "The generated numbers will appear in here: 6 numbers from 1-49", 3 },
        { 4, "lblsuper7", "fraSuper7",
            "The generated numbers will appear in here: 7 numbers from 1-47", 4 },
        { 5, "lbllottario", "fraLottario",
            "The generated numbers will appear in here: 6 numbers from 1-45", 5 },
        // Custom: no numbers, no frame.
        { 6, "", "", "", 0 },
    };
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    for (const auto& row : designed) {
        const GameLayout& layout = layoutOf(row.game);
        const QByteArray where = "game " + QByteArray::number(row.game);
        QVERIFY2(layout.game == row.game, where);
        QCOMPARE(text(layout.numberLabels), QLatin1String(row.labels));
        QCOMPARE(text(layout.numberFrame), QLatin1String(row.frame));
        QCOMPARE(text(layout.frameCaption), QLatin1String(row.caption));
        QVERIFY2(layout.statusIndex == row.status, where);
    }
}

RUVUD_TEST_MAIN(TestGameLayout)
#include "tst_gamelayout.moc"
