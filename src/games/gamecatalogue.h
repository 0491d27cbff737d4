#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A game by number: 1 Ruvud 649, 2 Pick 3, 3 Ontario 49, 4 Super 7,
// 5 Lottario, 6 Custom. 0 is the game menu panel, which is no game.
// The id is also the index of the game's panel and of its buttons.
using GameId = std::int16_t;

struct GameInfo {
    GameId id;
    std::string_view name;
    std::int16_t count; // numbers per draw (K); 0 for Custom
    std::int16_t lowest; // meaningless for Custom
    std::int16_t highest; // meaningless for Custom
    bool allDifferent; // the K numbers of one draw are pairwise different

    constexpr int poolSize() const { return count == 0 ? 0 : highest - lowest + 1; }
    // Custom draws nothing (yet).
    constexpr bool drawsNumbers() const { return count > 0; }
};

inline constexpr std::array<GameInfo, 6> GameCatalogue { {
    { 1, "Ruvud 649", 6, 1, 49, true },
    { 2, "Pick 3", 3, 0, 9, false },
    { 3, "Ontario 49", 6, 1, 49, true },
    { 4, "Super 7", 7, 1, 47, true },
    { 5, "Lottario", 6, 1, 45, true },
    { 6, "Custom", 0, 0, 0, false },
} };

// The record of a game, or nullptr for any id that names no game (0 included).
constexpr const GameInfo* findGame(GameId id)
{
    for (const GameInfo& game : GameCatalogue) {
        if (game.id == id)
            return &game;
    }
    return nullptr;
}

// The one game that draws no numbers.
constexpr const GameInfo& customGame()
{
    for (const GameInfo& game : GameCatalogue) {
        if (!game.drawsNumbers())
            return game;
    }
    return GameCatalogue.back(); // not reached: the catalogue holds Custom
}

// The largest pool any game needs.
inline constexpr int MaxPoolSize = [] {
    int largest = 0;
    for (const GameInfo& game : GameCatalogue)
        largest = game.poolSize() > largest ? game.poolSize() : largest;
    return largest;
}();
