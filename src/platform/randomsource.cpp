#include "randomsource.h"

#include <atomic>
#include <chrono>

namespace {

// splitmix64: spreads a clock reading over all 64 bits.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::atomic<std::uint64_t> g_seedCounter { 0 };
std::atomic<std::uint64_t> g_reseeds { 0 };

} // namespace

PcgRandomSource::PcgRandomSource()
{
    reseed(clockSeed());
}

void PcgRandomSource::reseed(std::uint64_t seed)
{
    m_engine.seed(seed, mix(seed));
}

std::uint64_t PcgRandomSource::clockSeed()
{
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t counter = g_seedCounter.fetch_add(1, std::memory_order_relaxed);
    // The counter goes through its own mix so that (tick, counter) pairs from
    // neighbouring ticks cannot cancel out.
    return mix(ticks) ^ mix(counter ^ 0x5deece66dULL);
}

namespace Random {

PcgRandomSource& processSource()
{
    static PcgRandomSource source;
    return source;
}

void reseedFromClock()
{
    processSource().reseed(PcgRandomSource::clockSeed());
    g_reseeds.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t reseedCount()
{
    return g_reseeds.load(std::memory_order_relaxed);
}

Seam<RandomSource&()> source { []() -> RandomSource& { return processSource(); } };

} // namespace Random
