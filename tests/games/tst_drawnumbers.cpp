#include <QTest>

#include <cmath>
#include <map>
#include <set>

#include "games/drawnumbers.h"
#include "platform/randomsource.h"
#include "support/scripteddraw.h"
#include "support/scriptedrandomsource.h"
#include "support/games.h"
#include "support/testmain.h"
#include "support/testseed.h"

namespace {

const float LargestBelowOne = std::nextafter(1.0f, 0.0f);

// Exchanges with both positions at 0 leave the pool as it is.
float idle(std::size_t)
{
    return 0.0f;
}

} // namespace

// A draw that differs prints its numbers.
namespace QTest {
template <> char* toString(const DrawResult& draw)
{
    QByteArray text;
    for (auto number : draw)
        text += (text.isEmpty() ? "" : " ") + QByteArray::number(number);
    return qstrdup(text.isEmpty() ? "(none)" : text.constData());
}
} // namespace QTest

class TestDrawNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shuffleCountBounds_data();
    void shuffleCountBounds();
    void scriptedDraws_data();
    void scriptedDraws();
    void noGameConsumesNothing_data();
    void noGameConsumesNothing();
    void drawNumbersUsesTheSeam();
    void positionFromBitsIsFloorOfValue();
    void bitsAndValuesDrawAlike();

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

void TestDrawNumbers::scriptedDraws_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<DrawScript>("script");
    QTest::addColumn<DrawResult>("expected");
    QTest::addColumn<int>("consumed");

    const int shuffle = 1 + 2 * 50001; // the count, then two values per exchange

    // The first exchange swaps 1 and 49; the picks come back in pick order.
    QTest::newRow("Ruvud 649: first exchange, picks unsorted")
        << 1 << DrawScript { 49, { { 0, { 0, 48 } } }, { 0, 48, 30, 3, 16, 5 } }
        << DrawResult { 49, 1, 31, 4, 17, 6 } << shuffle + 6;
    // The shuffle runs S + 1 times: the 50001st exchange still counts.
    QTest::newRow("Ontario 49: last exchange")
        << 3 << DrawScript { 49, { { 50000, { 5, 40 } } }, { 5, 40, 0, 1, 2, 3 } }
        << DrawResult { 41, 6, 1, 2, 3, 4 } << shuffle + 6;
    // Picks 0 and 2 repeat: the whole attempt goes, seven fresh values pick
    // again from the same pool, which keeps its exchange of 1 and 47.
    QTest::newRow("Super 7: repeat far apart, retry from the same pool")
        << 4
        << DrawScript { 47, { { 0, { 0, 46 } } },
               { 2, 9, 2, 4, 5, 6, 7, 46, 0, 10, 20, 30, 40, 1 } }
        << DrawResult { 1, 47, 11, 21, 31, 41, 2 } << shuffle + 14;
    // The first and the last number of an attempt are a pair too.
    QTest::newRow("Lottario: first and last repeat")
        << 5 << DrawScript { 45, {}, { 0, 1, 2, 3, 4, 0, 44, 1, 2, 3, 4, 5 } }
        << DrawResult { 45, 2, 3, 4, 5, 6 } << shuffle + 12;
    // Pick 3 keeps repeats, three equal digits included; 0 is a digit.
    QTest::newRow("Pick 3: three equal digits")
        << 2 << DrawScript { 10, { { 0, { 0, 9 } } }, { 9, 9, 9 } } << DrawResult { 0, 0, 0 }
        << shuffle + 3;
}

void TestDrawNumbers::scriptedDraws()
{
    QFETCH(int, game);
    QFETCH(DrawScript, script);
    QFETCH(int, consumed);

    ScriptedRandomSource source(script.values());
    DrawResult result;
    try {
        result = DrawNumbersWith(static_cast<GameId>(game), source);
    } catch (const std::out_of_range&) {
        QFAIL(qPrintable(
            QStringLiteral("the draw wanted more than the %1 scripted values").arg(script.size())));
    }
    QTEST(result, "expected");
    QCOMPARE(source.consumed(), std::size_t(consumed));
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
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    QVERIFY(DrawNumbers(static_cast<GameId>(id)).empty());
    QCOMPARE(source.consumed(), std::size_t(0));
}

void TestDrawNumbers::drawNumbersUsesTheSeam()
{
    ScriptedRandomSource source({ LargestBelowOne }, [](std::size_t) { return LargestBelowOne; });
    const auto scripted = Random::source.overrideWith([&]() -> RandomSource& { return source; });
    QCOMPARE(DrawNumbers(2), DrawResult({ 9, 9, 9 }));
    QCOMPARE(source.consumed(), std::size_t(1 + 2 * 150000 + 3));
}

// The draw takes the positions of the real source from the 24 bits k of each
// value: (k * N) >> 24 must be floor(r * N) for r = k * 2^-24, for every k
// and every pool size up to the largest, 822 million cases.
void TestDrawNumbers::positionFromBitsIsFloorOfValue()
{
    for (int n = 1; n <= MaxPoolSize; ++n) {
        std::uint32_t firstWrong = 0;
        bool wrong = false;
        for (std::uint32_t k = 0; k < (1u << 24); ++k) {
            const bool differs
                = positionOfBits(k, n) != positionOf(PcgRandomSource::toUnit(k << 8), n);
            if (differs && !wrong)
                firstWrong = k;
            wrong = wrong || differs;
        }
        QVERIFY2(!wrong,
            qPrintable(QStringLiteral("pool of %1, k = %2: %3 from the bits, %4 from the value")
                           .arg(n)
                           .arg(firstWrong)
                           .arg(positionOfBits(firstWrong, n))
                           .arg(positionOf(PcgRandomSource::toUnit(firstWrong << 8), n))));
    }
    // Both ends of the range, for the largest pool.
    QCOMPARE(positionOfBits(0, 49), 0);
    QCOMPARE(positionOfBits((1u << 24) - 1, 49), 48);
}

// The real source gives its positions from the bits, a source of values
// alone from the values: from one seed both make the same draws and take
// the same number of values.
void TestDrawNumbers::bitsAndValuesDrawAlike()
{
    struct ValuesOnly {
        PcgRandomSource& source;
        float next() { return source.next(); }
    };
    PcgRandomSource withBits;
    withBits.reseed(m_seed);
    PcgRandomSource plain;
    plain.reseed(m_seed);
    ValuesOnly valuesOnly { plain };
    for (const GameInfo& game : drawingGames()) {
        const GameId id = game.id;
        for (int draw = 0; draw < 20; ++draw) {
            QCOMPARE(DrawNumbersWith(id, withBits), DrawNumbersWith(id, valuesOnly));
            QVERIFY(withBits.engine() == plain.engine());
        }
    }
}

void TestDrawNumbers::everyNumberOccursAndRulesHold()
{
    for (const GameInfo& game : drawingGames()) {
        const GameId id = game.id;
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
    for (const GameInfo& game : drawingGames()) {
        const GameId id = game.id;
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
