#pragma once

#include <cstdint>

class QWidget;

namespace Rules {

// Rules on a game panel: shows the game's boxes one after another, each
// waiting for the user; an index without rules shows nothing.
void cmdrules_Click(std::int16_t Index);

// Connects cmdrules_Click to the buttons cmdrules_1..5 found below `window`;
// any that is missing is skipped.
void attach(QWidget& window);

} // namespace Rules
