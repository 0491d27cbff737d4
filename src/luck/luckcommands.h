#pragma once

#include <cstdint>

class frmmain;

// The two commands that open the luck-text window.
namespace Luck {

// Shows the luck-text window modally and waits until it is hidden again. The
// window is created on the first opening and reused, with its text, after.
void openZelvoWindow();

// Add/Remove Zelvo on a game panel (any element of the array) and on File.
void cmdAddZelvo_Click(std::int16_t Index);
void mnuFileZelvo_Click();

// Connects the commands to the Add/Remove Zelvo button of each game panel of
// `window` and to its File > Add/Remove Zelvo.
void attach(frmmain& window);

} // namespace Luck
