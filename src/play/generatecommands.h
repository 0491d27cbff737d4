#pragma once

#include <cstdint>

class frmmain;

// Generate: a fresh draw into the game's number labels, under the hourglass
// pointer; the game's status label shows whether a luck text is present.
void cmdgenerate_Click(frmmain& window, std::int16_t Index);

// Clear: every status label hidden, the game's number labels back to "*".
void cmdclear_Click(frmmain& window, std::int16_t Index);

namespace Play {

// Connects Generate and Clear to the Generate and Clear buttons of each game
// panel of `window`.
void attach(frmmain& window);

} // namespace Play
