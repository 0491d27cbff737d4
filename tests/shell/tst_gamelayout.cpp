#include <QSet>
#include <QTest>

#include "shell/gamelayout.h"
#include "support/testmain.h"

// The layout table against the catalogue, for every game it holds: one
// record per game in its order, number controls where the game draws, a
// frame caption that names the game's count and range, and names that no
// other record uses. The names and texts as designed are read from the live
// window by the main window's design table.
class TestGameLayout : public QObject
{
    Q_OBJECT

private slots:
    void recordsFollowTheCatalogue();
};

void TestGameLayout::recordsFollowTheCatalogue()
{
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    QSet<QString> names;
    const auto unique = [&](std::string_view name) {
        if (name.empty())
            return true;
        const qsizetype before = names.size();
        names.insert(text(name));
        return names.size() > before;
    };
    for (const GameInfo& game : GameCatalogue) {
        const GameLayout& layout = layoutOf(game.id);
        const QByteArray where = "game " + QByteArray::number(game.id);
        QVERIFY2(layout.game == game.id, where);
        QVERIFY2(&layout == &GameLayouts.at(static_cast<std::size_t>(game.id - 1)), where);
        QVERIFY2(layout.hasNumbers() == game.drawsNumbers(), where);
        QVERIFY2(
            layout.statusIndex >= 0 && layout.statusIndex < static_cast<int>(GameCatalogue.size()),
            where);
        if (game.drawsNumbers()) {
            QVERIFY2(text(layout.frameCaption)
                         .endsWith(QStringLiteral(": %1 numbers from %2-%3")
                                       .arg(game.count)
                                       .arg(game.lowest)
                                       .arg(game.highest)),
                where + ": " + text(layout.frameCaption).toUtf8());
        }
        for (std::string_view name :
            { layout.logoName, layout.resultLabel, layout.numberLabels, layout.numberFrame })
            QVERIFY2(unique(name), where + ": " + text(name).toUtf8() + " is used twice");
    }
    // Each panel's status label and Add/Remove Zelvo button have an index
    // of their own.
    QSet<int> indices;
    for (const GameLayout& layout : GameLayouts)
        indices.insert(layout.statusIndex);
    QCOMPARE(indices.size(), static_cast<qsizetype>(GameLayouts.size()));
}

RUVUD_TEST_MAIN(TestGameLayout)
#include "tst_gamelayout.moc"
