#pragma once

#include <cstdint>

#include <pcg_random.hpp>

#include "seam.h"

// A source of single-precision values uniform in [0, 1).
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// The process-wide generator: a PCG engine whose 32-bit outputs keep their
// top 24 bits, so every value is an exact multiple of 2^-24; every such value
// below 1 can occur and 1 never does.
class PcgRandomSource final : public RandomSource
{
public:
    PcgRandomSource();

    float next() override { return nextValue(); }
    float nextValue() noexcept { return toUnit(m_engine()); }
    // The next value as its 24 bits k, the value being k * 2^-24: the same
    // engine output that nextValue() would have turned into a float.
    std::uint32_t nextBits() noexcept { return m_engine() >> 8; }

    // The top 24 bits of an engine output as a value in [0, 1).
    static constexpr float toUnit(std::uint32_t bits) noexcept
    {
        return static_cast<float>(bits >> 8) * 0x1p-24f;
    }

    void reseed(std::uint64_t seed);

    // A seed from a high-resolution clock reading mixed with a per-process
    // counter: two calls in the same clock tick still give different seeds.
    static std::uint64_t clockSeed();

    pcg32& engine() noexcept { return m_engine; }

private:
    pcg32 m_engine;
};

// The random source shared by the whole process.
namespace Random {

PcgRandomSource& processSource();

// Reseeds the process source from the system clock.
void reseedFromClock();

// How many clock reseeds have happened in this process.
std::uint64_t reseedCount();

// The source the draws take their values from: the process source, unless
// a test has put a source of its own in its place for a while:
//     const auto scripted
//         = Random::source.overrideWith([&]() -> RandomSource& { return values; });
extern Seam<RandomSource&()> source;

} // namespace Random
