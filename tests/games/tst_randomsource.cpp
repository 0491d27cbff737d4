/*
 * Tests the generator behind the draws and the scripted source that replaces it in other tests.
 * The first two cases fix the range and step of the values, the next two check that reseeding from
 * the clock gives new seeds and new sequences, and the last covers the order, count and exhaustion
 * of a script.
 */
#include <QTest>

#include <set>

#include "platform/randomsource.h"
#include "support/scriptedrandomsource.h"
#include "support/testmain.h"

class TestRandomSource : public QObject
{
    Q_OBJECT

private slots:
    void valuesAreMultiplesOfTwoToTheMinus24();
    void mappingReachesBothEnds();
    void quickReseedsGiveDifferentSeeds();
    void reseedFromClockChangesTheSequence();
    void scriptedSourceReturnsInOrderAndCounts();
};

void TestRandomSource::valuesAreMultiplesOfTwoToTheMinus24()
{
    PcgRandomSource source;
    for (int i = 0; i < 100000; ++i) {
        const float r = source.nextValue();
        QVERIFY(r >= 0.0f && r < 1.0f);
        // 16777216 is 2^24. Multiplying a float by a power of two is exact here, so any fraction
        // left over comes from the value itself.
        const float scaled = r * 16777216.0f;
        QCOMPARE(scaled, std::floor(scaled));
    }
}

void TestRandomSource::mappingReachesBothEnds()
{
    QCOMPARE(PcgRandomSource::toUnit(0u), 0.0f);
    // The low 8 bits are dropped, leaving (2^24 - 1) / 2^24. Converting all 32 bits to float would
    // round up to 1.0, outside the range.
    QCOMPARE(PcgRandomSource::toUnit(0xFFFFFFFFu), std::nextafter(1.0f, 0.0f));
    QCOMPARE(PcgRandomSource::toUnit(0x00000100u), 0x1p-24f);
}

void TestRandomSource::quickReseedsGiveDifferentSeeds()
{
    std::set<std::uint64_t> seeds;
    // Calls in a tight loop can fall within one clock tick; a repeated seed would leave the set
    // smaller than 10000.
    for (int i = 0; i < 10000; ++i)
        seeds.insert(PcgRandomSource::clockSeed());
    QCOMPARE(seeds.size(), std::size_t(10000));
}

void TestRandomSource::reseedFromClockChangesTheSequence()
{
    const auto before = Random::reseedCount();
    Random::reseedFromClock();
    std::vector<float> first;
    // Eight values make it practically impossible for two different seeds to match by chance.
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::processSource().nextValue());
    Random::reseedFromClock();
    std::vector<float> second;
    for (int i = 0; i < 8; ++i)
        second.push_back(Random::processSource().nextValue());
    QVERIFY(first != second);
    QCOMPARE(Random::reseedCount(), before + 2);
}

void TestRandomSource::scriptedSourceReturnsInOrderAndCounts()
{
    // The callback's index counts the scripted values too: the third value has index 2 and gives
    // 0.2.
    ScriptedRandomSource scripted({ 0.5f, 0.25f }, [](std::size_t index) { return index * 0.1f; });
    QCOMPARE(scripted.next(), 0.5f);
    QCOMPARE(scripted.next(), 0.25f);
    QCOMPARE(scripted.next(), 0.2f);
    QCOMPARE(scripted.consumed(), std::size_t(3));

    ScriptedRandomSource strict({ 0.5f });
    strict.next();
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, strict.next());
}

RUVUD_TEST_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
