#pragma once

#include <QPoint>

#include <memory>
#include <optional>

class frmmain;

// The main window as the program opens it: its features attached, shown, and
// exposed on the screen. Null when the window was never exposed, so that the
// caller's QVERIFY names the failure. `at` places it before it is shown.
std::unique_ptr<frmmain> makeShownMainWindow(std::optional<QPoint> at = std::nullopt);

// Shows the one panel and hides the others, without the commands that change
// panels (and what they do besides).
void showOnlyPanel(frmmain& window, int panel);
