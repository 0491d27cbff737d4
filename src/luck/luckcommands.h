#pragma once

#include <cstdint>

class QWidget;

// The two commands that open the luck-text window.
namespace Luck {

// Shows the luck-text window modally and waits until it is hidden again. The
// window is created on the first opening and reused, with its text, after.
void openZelvoWindow();

// Add/Remove Zelvo on a game panel (any element of the array) and on File.
void cmdAddZelvo_Click(std::int16_t Index);
void mnuFileZelvo_Click();

// Connects the commands to the buttons cmdAddZelvo_0..5 and the action
// mnuFileZelvo found below `window`; any that is missing is skipped.
void attach(QWidget& window);

} // namespace Luck
