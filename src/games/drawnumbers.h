#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "gamecatalogue.h"

using DrawResult = std::vector<std::int16_t>;

// One draw for a game, in label order (the order of picking, not sorted).
// Takes its values from the process-wide random source; an id that names no
// game, and Custom, give an empty list and consume nothing.
DrawResult DrawNumbers(GameId id);

// The pool position of a random value r in a pool of n: floor(r * n) in
// double precision; r >= 0, so truncation is floor.
constexpr int positionOf(float r, int n)
{
    return static_cast<int>(static_cast<double>(r) * n);
}

// The same position from the value's 24 bits k, where r = k * 2^-24:
// floor(k * 2^-24 * n) is (k * n) >> 24, exactly, since k * n < 2^30 fits
// and the shift drops just the fraction.
constexpr int positionOfBits(std::uint32_t k, int n)
{
    return static_cast<int>((k * static_cast<std::uint32_t>(n)) >> 24);
}
static_assert(MaxPoolSize <= 64, "positionOfBits needs k * n to fit in 32 bits");

// The same draw on a given source. Source needs `float next()`; a source
// that also has `std::uint32_t nextBits()` (the 24 bits of its next value)
// gives the positions of the shuffle and the picks from those bits: the same
// results without the float and double conversions.
template <class Source> DrawResult DrawNumbersWith(GameId id, Source& source)
{
    const GameInfo* game = findGame(id);
    if (game == nullptr || game->count == 0)
        return {};

    const int n = game->poolSize();
    // The position of the next random value.
    const auto pos = [n, &source] {
        if constexpr (requires { source.nextBits(); })
            return positionOfBits(source.nextBits(), n);
        else
            return positionOf(source.next(), n);
    };

    std::array<std::int16_t, MaxPoolSize> pool;
    for (int i = 0; i < n; ++i)
        pool[i] = static_cast<std::int16_t>(game->lowest + i);

    const double shuffleCount = std::floor(static_cast<double>(source.next()) * 100000.0 + 50000.0);
    // The shuffle runs S + 1 times.
    const auto exchanges = static_cast<long>(shuffleCount) + 1;
    for (long i = 0; i < exchanges; ++i) {
        const int a = pos();
        const int b = pos();
        std::swap(pool[a], pool[b]);
    }

    DrawResult result(static_cast<std::size_t>(game->count));
    for (;;) {
        for (auto& number : result)
            number = pool[pos()];
        if (!game->allDifferent)
            return result;
        bool allDiffer = true;
        for (std::size_t i = 0; i < result.size() && allDiffer; ++i) {
            for (std::size_t j = i + 1; j < result.size(); ++j) {
                if (result[i] == result[j]) {
                    allDiffer = false;
                    break;
                }
            }
        }
        if (allDiffer)
            return result;
        // A repeated number throws the whole attempt away; the next one
        // picks K fresh values from the same, already shuffled pool.
    }
}
