// The cost of one draw per game, against drawing the same number of random
// values from the same generator alone. Prints the cost of one exchange and
// the ratio of an exchange to its two random values.
#include <benchmark/benchmark.h>

#include <cstdio>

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

// A draw makes on average S + 1 = 100000.5 exchanges of two random values
// each (S is uniform over 50000..149999); the values alone are timed for
// that many exchanges.
constexpr double MeanExchanges = 100000.5;
constexpr int ValuesPerDraw = 200001;

void BM_RandomValuesAlone(benchmark::State& state)
{
    PcgRandomSource source;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < ValuesPerDraw; ++i)
            sum += source.next();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RandomValuesAlone)->Unit(benchmark::kMicrosecond);

// Collects the figures and prints, per game, the cost of one exchange and
// its ratio to the two random values alone.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double us = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "BM_RandomValuesAlone")
                m_values = us;
            else
                m_draws.emplace_back(run.report_label, us);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_values <= 0)
            return;
        const double valuesNs = m_values * 1000.0 / MeanExchanges;
        std::printf("\ntwo random values alone: %.2f ns\n", valuesNs);
        for (const auto& [game, us] : m_draws) {
            const double exchangeNs = us * 1000.0 / MeanExchanges;
            std::printf("%-11s one exchange: %.2f ns, ratio %.2f (goal: at most 1.50)\n",
                        game.c_str(), exchangeNs, exchangeNs / valuesNs);
        }
    }

private:
    double m_values = 0;
    std::vector<std::pair<std::string, double>> m_draws;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
