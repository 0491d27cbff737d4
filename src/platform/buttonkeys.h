#pragma once

class QWidget;

// Return and Enter press the focused button of a window, as space does. Qt
// leaves Return to a dialog's default button; a button outside a dialog, or
// one that is not a default, would let the key pass on to its window.
namespace ButtonKeys {

// For the buttons `window` holds now.
void install(QWidget* window);

} // namespace ButtonKeys
