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
    std::string_view numberLabels; // control array showing the numbers; empty for Custom
    std::string_view numberFrame; // frame holding the number labels; empty for Custom
    std::string_view frameCaption;
    std::int16_t statusLabelIndex; // index into lblZelvoStatus

    constexpr int poolSize() const { return count == 0 ? 0 : highest - lowest + 1; }
};

inline constexpr std::array<GameInfo, 6> GameCatalogue { {
    { 1, "Ruvud 649", 6, 1, 49, true, "lbl649", "fraRuvud649",
        "The generated numbers will appear in here: 6 numbers from 1-49", 1 },
    { 2, "Pick 3", 3, 0, 9, false, "lblpick3", "fraPick3",
        "The generated numbers will appear in here: 3 numbers from 0-9", 2 },
    { 3, "Ontario 49", 6, 1, 49, true, "lblontario49", "fraontario49",
        "The generated numbers will appear in here: 6 numbers from 1-49", 3 },
    { 4, "Super 7", 7, 1, 47, true, "lblsuper7", "fraSuper7",
        "The generated numbers will appear in here: 7 numbers from 1-47", 4 },
    { 5, "Lottario", 6, 1, 45, true, "lbllottario", "fraLottario",
        "The generated numbers will appear in here: 6 numbers from 1-45", 5 },
    { 6, "Custom", 0, 0, 0, false, "", "", "", 0 },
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

// The largest pool any game needs.
inline constexpr int MaxPoolSize = [] {
    int largest = 0;
    for (const GameInfo& game : GameCatalogue)
        largest = game.poolSize() > largest ? game.poolSize() : largest;
    return largest;
}();
