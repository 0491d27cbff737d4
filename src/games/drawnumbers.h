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

// The same draw on a given source. Source needs `float next()`.
template <class Source>
DrawResult DrawNumbersWith(GameId id, Source& source)
{
    const GameInfo* game = findGame(id);
    if (game == nullptr || game->count == 0)
        return {};

    const int n = game->poolSize();
    // pos(r) = floor(r * N) in double precision; r >= 0, so truncation is floor.
    const auto pos = [n](float r) { return static_cast<int>(static_cast<double>(r) * n); };

    std::array<std::int16_t, MaxPoolSize> pool;
    for (int i = 0; i < n; ++i)
        pool[i] = static_cast<std::int16_t>(game->lowest + i);

    const double shuffleCount = std::floor(static_cast<double>(source.next()) * 100000.0 + 50000.0);
    // The shuffle runs S + 1 times.
    const auto exchanges = static_cast<long>(shuffleCount) + 1;
    for (long i = 0; i < exchanges; ++i) {
        const int a = pos(source.next());
        const int b = pos(source.next());
        std::swap(pool[a], pool[b]);
    }

    DrawResult result(static_cast<std::size_t>(game->count));
    for (;;) {
        for (auto& number : result)
            number = pool[pos(source.next())];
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
