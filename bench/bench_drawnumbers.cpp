// The cost of one draw per game with the real random source, and the cost of
// one exchange of the shuffle against its two random values drawn alone
// from the same generator.
//
// The Google Benchmark rows give the whole draws. The exchange ratio is
// measured apart from them, in interleaved rounds: each round times a few
// draws and, right next to them, exactly as many random values as those
// draws' exchanges take, in alternating order; the figures are the medians
// over the rounds and the spread is the quartiles of the per-round ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "games/drawnumbers.h"
#include "platform/randomsource.h"

namespace {

void BM_DrawNumbers(benchmark::State& state)
{
    const auto id = static_cast<GameId>(state.range(0));
    PcgRandomSource source;
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawNumbersWith(id, source));
    state.SetLabel(std::string(findGame(id)->name));
}
BENCHMARK(BM_DrawNumbers)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// One exchange takes two random values, as the draw takes them: the value's
// 24 bits where the draw works on those, otherwise the value itself.
template <class Source> std::uint32_t takeValue(Source& source)
{
    if constexpr (requires { source.nextBits(); })
        return source.nextBits();
    else
        return std::bit_cast<std::uint32_t>(source.next());
}

// The values of an average draw's exchanges alone: S + 1 is 100000.5 on
// average (S is uniform over 50000..149999).
void BM_RandomValuesAlone(benchmark::State& state)
{
    PcgRandomSource source;
    for (auto _ : state) {
        std::uint32_t folded = 0;
        for (int i = 0; i < 200001; ++i)
            folded ^= takeValue(source);
        benchmark::DoNotOptimize(folded);
    }
}
BENCHMARK(BM_RandomValuesAlone)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const auto above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

struct ExchangeFigures {
    std::string game;
    double exchangeNs; // median over the rounds
    double valuesNs; // median over the rounds
    double ratio; // median of the per-round ratios
    double ratioLow; // first quartile
    double ratioHigh; // third quartile
};

// The exchanges of the next draw from `source`: S + 1, from its first value.
long exchangesOfNextDraw(const PcgRandomSource& source)
{
    PcgRandomSource probe = source;
    return static_cast<long>(std::floor(static_cast<double>(probe.next()) * 100000.0 + 50000.0))
        + 1;
}

// One round for one game: `draws` draws, and as many values alone as their
// exchanges take, in the given order. Returns the two times in nanoseconds
// and the number of exchanges.
struct RoundTimes {
    double draws;
    double values;
    long exchanges;
};

RoundTimes timeRound(GameId id, std::uint64_t seed, int draws, bool drawsFirst)
{
    PcgRandomSource drawSource;
    drawSource.reseed(seed);
    PcgRandomSource valueSource;
    valueSource.reseed(~seed);
    long exchanges = 0;
    {
        PcgRandomSource ahead = drawSource;
        for (int d = 0; d < draws; ++d) {
            exchanges += exchangesOfNextDraw(ahead);
            DrawNumbersWith(id, ahead);
        }
    }
    const auto timeDraws = [&] {
        const auto start = Clock::now();
        for (int d = 0; d < draws; ++d)
            benchmark::DoNotOptimize(DrawNumbersWith(id, drawSource));
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    const auto timeValues = [&] {
        const auto start = Clock::now();
        std::uint32_t folded = 0;
        for (long i = 0; i < 2 * exchanges; ++i)
            folded ^= takeValue(valueSource);
        benchmark::DoNotOptimize(folded);
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    RoundTimes times { 0, 0, exchanges };
    if (drawsFirst) {
        times.draws = timeDraws();
        times.values = timeValues();
    } else {
        times.values = timeValues();
        times.draws = timeDraws();
    }
    return times;
}

// Every round visits every game, so that the games share the machine's
// moods; within a round the order of draws and values alternates.
std::vector<ExchangeFigures> measureExchanges(int rounds, int drawsPerRound)
{
    std::vector<GameId> games;
    for (const GameInfo& game : GameCatalogue) {
        if (game.count > 0)
            games.push_back(game.id);
    }
    std::vector<std::vector<double>> exchangeNs(games.size()), valuesNs(games.size()),
        ratios(games.size());
    for (int round = -1; round < rounds; ++round) { // round -1 warms up
        for (std::size_t g = 0; g < games.size(); ++g) {
            const auto seed = 0x5eed0000ull + static_cast<std::uint64_t>(round + 1) * 7919u + g;
            const RoundTimes t = timeRound(games[g], seed, drawsPerRound, (round + g) % 2 == 0);
            if (round < 0)
                continue;
            exchangeNs[g].push_back(t.draws / static_cast<double>(t.exchanges));
            valuesNs[g].push_back(t.values / static_cast<double>(t.exchanges));
            ratios[g].push_back(t.draws / t.values);
        }
    }
    std::vector<ExchangeFigures> figures;
    for (std::size_t g = 0; g < games.size(); ++g) {
        figures.push_back({ std::string(findGame(games[g])->name), quantile(exchangeNs[g], 0.5),
            quantile(valuesNs[g], 0.5), quantile(ratios[g], 0.5), quantile(ratios[g], 0.25),
            quantile(ratios[g], 0.75) });
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr double Goal = 1.5;
    constexpr int Rounds = 101;
    constexpr int DrawsPerRound = 4;
    std::printf("\none exchange of the shuffle against its two random values alone "
                "(%d interleaved rounds of %d draws; medians, ratio quartiles):\n",
        Rounds, DrawsPerRound);
    std::vector<std::string> table;
    for (const ExchangeFigures& f : measureExchanges(Rounds, DrawsPerRound)) {
        std::printf(
            "%-11s one exchange %.2f ns, two values %.2f ns, ratio %.2f (quartiles %.2f-%.2f) "
            "(goal: at most %.2f)\n",
            f.game.c_str(), f.exchangeNs, f.valuesNs, f.ratio, f.ratioLow, f.ratioHigh, Goal);
        char line[256];
        std::snprintf(line, sizeof line,
            "TABLE\tOne exchange of the %s shuffle, against its two random values "
            "(ratio quartiles %.2f-%.2f over %d rounds)\t%.2f ns\t%.2f ns\t%.2f\t≤ %.2f",
            f.game.c_str(), f.ratioLow, f.ratioHigh, Rounds, f.exchangeNs, f.valuesNs, f.ratio,
            Goal);
        table.emplace_back(line);
    }
    std::fflush(stdout);
    for (const std::string& line : table)
        std::printf("%s\n", line.c_str());
    return 0;
}
