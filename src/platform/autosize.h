#pragma once

class QWidget;

namespace AutoSize {

// Sizes a widget to its contents (adjustSize()): at once when it is on
// screen, otherwise when it is next shown, before it is drawn. A widget made
// on a hidden panel is then not measured at start, which would load its font
// for nothing. The top-left corner stays where it is.
void fit(QWidget* widget);

} // namespace AutoSize
