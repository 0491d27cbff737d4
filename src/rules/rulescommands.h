#pragma once

#include <cstdint>

class frmmain;

namespace Rules {

// Rules on a game panel: shows the game's boxes one after another, each
// waiting for the user; an index without rules shows nothing.
void cmdrules_Click(std::int16_t Index);

// Connects cmdrules_Click to the Rules button of each game panel of `window`
// (Custom has none).
void attach(frmmain& window);

} // namespace Rules
