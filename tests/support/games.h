#pragma once

#include "games/gamecatalogue.h"

#include <vector>

// The games of the catalogue that draw numbers, in its order: what a test
// means by "every game" where Custom, which draws nothing, has no part.
inline std::vector<GameInfo> drawingGames()
{
    std::vector<GameInfo> games;
    for (const GameInfo& game : GameCatalogue) {
        if (game.drawsNumbers())
            games.push_back(game);
    }
    return games;
}
