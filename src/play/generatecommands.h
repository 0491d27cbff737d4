#pragma once

#include <cstdint>

class QWidget;

// Generate: a fresh draw into the game's number labels, under the hourglass
// pointer; the game's status label shows whether a luck text is present.
void cmdgenerate_Click(QWidget& window, std::int16_t Index);

// Clear: every status label hidden, the game's number labels back to "*".
void cmdclear_Click(QWidget& window, std::int16_t Index);

namespace Play {

// Connects Generate and Clear to the buttons cmdgenerate_1..6 and
// cmdclear_1..6 found below `window`; any that is missing is skipped.
void attach(QWidget& window);

} // namespace Play
