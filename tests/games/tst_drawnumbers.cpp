#include <QTest>

#include <cmath>
#include <map>
#include <set>

#include "games/drawnumbers.h"
#include "games/randomsource.h"
#include "support/testmain.h"
#include "support/testseed.h"

namespace {

// The value whose position in a pool of n is p.
float at(int p, int n)
{
    return (static_cast<float>(p) + 0.5f) / static_cast<float>(n);
}

const float LargestBelowOne = std::nextafter(1.0f, 0.0f);

// Exchanges with both positions at 0 leave the pool as it is.
float idle(std::size_t)
{
    return 0.0f;
}

} // namespace

class TestDrawNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shuffleCountBounds_data();
    void shuffleCountBounds();
    void exchangesAndPicksInOrder();
    void rejectedAttemptTakesFreshValuesFromSamePool();
    void pickThreeKeepsRepeats();
    void noGameConsumesNothing_data();
    void noGameConsumesNothing();
    void drawNumbersUsesTheSeam();

    void everyNumberOccursAndRulesHold();
    void eachLabelIsUniform();

private:
    std::uint64_t m_seed = 0;
};

// The statistical tests draw from the process source with a fixed seed, so
// that they pass or fail the same way every run; a soak run takes a fresh
// one. Each test function starts again from the seed.
void TestDrawNumbers::initTestCase()
{
    m_seed = TestSeed::seed("RUVUD_TEST_SEED", 649);
    qInfo("draws seeded with %llu (replay with RUVUD_TEST_SEED=%llu%s)",
        static_cast<unsigned long long>(m_seed), static_cast<unsigned long long>(m_seed),
        TestSeed::soak() ? " RUVUD_SOAK=1" : "");
}

void TestDrawNumbers::init()
{
    Random::processSource().reseed(m_seed);
}

void TestDrawNumbers::cleanup()
{
    Random::setOverride(nullptr);
    if (QTest::currentTestFailed())
        qWarning("replay with RUVUD_TEST_SEED=%llu%s", static_cast<unsigned long long>(m_seed),
            TestSeed::soak() ? " RUVUD_SOAK=1" : "");
}

void TestDrawNumbers::shuffleCountBounds_data()
{
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("lowest") << 0.0f << 50001;
    QTest::newRow("largest below one") << LargestBelowOne << 150000;
}

void TestDrawNumbers::shuffleCountBounds()
{
    QFETCH(float, first);
    QFETCH(int, exchanges);
    ScriptedRandomSource source({ first }, idle);
    const DrawResult result = DrawNumbersWith(2, source);
    // One value for the count, two per exchange, three for the Pick 3 attempt.
    QCOMPARE(source.consumed(), std::size_t(1 + 2 * exchanges + 3));
    QCOMPARE(result, DrawResult({ 0, 0, 0 }));
}

void TestDrawNumbers::exchangesAndPicksInOrder()
{
    // The first exchange swaps positions 0 and 48 (1 and 49); all others are
    // idle; then the attempt picks positions 0, 48, 30, 3, 16 and 5.
    const int n = 49;
    std::vector<float> script { 0.0f, at(0, n), at(48, n) };
    const std::size_t attemptStart = 1 + 2 * 50001;
    const std::vector<int> picks { 0, 48, 30, 3, 16, 5 };
    ScriptedRandomSource source(script, [&](std::size_t index) {
        return index >= attemptStart ? at(picks.at(index - attemptStart), n) : 0.0f;
    });
    const DrawResult result = DrawNumbersWith(1, source);
    QCOMPARE(result, DrawResult({ 49, 1, 31, 4, 17, 6 }));
    QCOMPARE(source.consumed(), attemptStart + 6);
}

void TestDrawNumbers::rejectedAttemptTakesFreshValuesFromSamePool()
{
    // Super 7: the first attempt repeats position 2; the second is taken
    // from the same unshuffled-again pool with seven fresh values.
    const int n = 47;
    const std::size_t attemptStart = 1 + 2 * 50001;
    const std::vector<int> picks { 2, 9, 2, 4, 5, 6, 7, /* second attempt */ 46, 0, 10, 20, 30, 40,
        1 };
    ScriptedRandomSource source({ 0.0f }, [&](std::size_t index) {
        return index >= attemptStart ? at(picks.at(index - attemptStart), n) : 0.0f;
    });
    const DrawResult result = DrawNumbersWith(4, source);
    QCOMPARE(result, DrawResult({ 47, 1, 11, 21, 31, 41, 2 }));
    QCOMPARE(source.consumed(), attemptStart + 14);
}

void TestDrawNumbers::pickThreeKeepsRepeats()
{
    const int n = 10;
    const std::size_t attemptStart = 1 + 2 * 50001;
    const std::vector<int> picks { 7, 7, 3 };
    ScriptedRandomSource source({ 0.0f }, [&](std::size_t index) {
        return index >= attemptStart ? at(picks.at(index - attemptStart), n) : 0.0f;
    });
    QCOMPARE(DrawNumbersWith(2, source), DrawResult({ 7, 7, 3 }));
    QCOMPARE(source.consumed(), attemptStart + 3);
}

void TestDrawNumbers::noGameConsumesNothing_data()
{
    QTest::addColumn<int>("id");
    for (int id : { 0, 6, 7, -1, 1000 })
        QTest::addRow("%d", id) << id;
}

void TestDrawNumbers::noGameConsumesNothing()
{
    QFETCH(int, id);
    ScriptedRandomSource source({});
    Random::setOverride(&source);
    QVERIFY(DrawNumbers(static_cast<GameId>(id)).empty());
    QCOMPARE(source.consumed(), std::size_t(0));
}

void TestDrawNumbers::drawNumbersUsesTheSeam()
{
    ScriptedRandomSource source({ LargestBelowOne }, [](std::size_t) { return LargestBelowOne; });
    Random::setOverride(&source);
    QCOMPARE(DrawNumbers(2), DrawResult({ 9, 9, 9 }));
    QCOMPARE(source.consumed(), std::size_t(1 + 2 * 150000 + 3));
}

void TestDrawNumbers::everyNumberOccursAndRulesHold()
{
    for (GameId id = 1; id <= 5; ++id) {
        const GameInfo& game = *findGame(id);
        std::set<int> seen;
        const int draws = TestSeed::scaled(600, 6000);
        for (int draw = 0; draw < draws; ++draw) {
            const DrawResult result = DrawNumbers(id);
            QCOMPARE(result.size(), std::size_t(game.count));
            for (auto number : result) {
                QVERIFY(number >= game.lowest && number <= game.highest);
                seen.insert(number);
            }
            if (game.allDifferent)
                QCOMPARE(std::set<int>(result.begin(), result.end()).size(), result.size());
        }
        QVERIFY2(int(seen.size()) == game.poolSize(), game.name.data());
    }
}

// Each label position takes every number of the range equally often: a
// chi-square goodness-of-fit test per position. The ordinary run draws 2500
// times per game at a significance level of 1e-4 per position; from its
// fixed seed it passes every time. A soak run draws 50000 times per game, so
// it sees far smaller biases, at a level of 1e-6, so that its 31 positions
// fail by chance about once in 30000 fresh seeds. The critical values are
// those of the chi-square distribution with N - 1 degrees of freedom.
void TestDrawNumbers::eachLabelIsUniform()
{
    const std::map<int, double> critical = TestSeed::soak()
        ? std::map<int, double> { { 10, 44.811 }, { 45, 103.701 }, { 47, 106.690 },
              { 49, 109.659 } }
        : std::map<int, double> { { 10, 33.720 }, { 45, 87.677 }, { 47, 90.457 }, { 49, 93.221 } };
    const int draws = TestSeed::scaled(2500, 50000);
    for (GameId id = 1; id <= 5; ++id) {
        const GameInfo& game = *findGame(id);
        const int n = game.poolSize();
        std::vector<std::vector<int>> counts(game.count, std::vector<int>(n, 0));
        for (int draw = 0; draw < draws; ++draw) {
            const DrawResult result = DrawNumbers(id);
            for (int k = 0; k < game.count; ++k)
                ++counts[k][result[k] - game.lowest];
        }
        const double expected = double(draws) / n;
        for (int k = 0; k < game.count; ++k) {
            double chi2 = 0;
            for (int c : counts[k])
                chi2 += (c - expected) * (c - expected) / expected;
            QVERIFY2(chi2 < critical.at(n),
                qPrintable(QStringLiteral("%1 label %2: chi-square %3")
                               .arg(QString::fromUtf8(game.name.data()))
                               .arg(k)
                               .arg(chi2)));
        }
    }
}

RUVUD_TEST_MAIN(TestDrawNumbers)
#include "tst_drawnumbers.moc"
