#pragma once

class QScreen;
class QWidget;

namespace WindowPlacement {

// Centres a top-level window's frame on its owner's frame. A window that
// has not been shown yet has no frame the platform knows of; it is taken to
// get a frame like its owner's.
void centreOnOwner(QWidget* window, const QWidget* owner);

// Centres a top-level window's frame on the screen's available area.
void centreOnScreen(QWidget* window, const QScreen* screen);

// Shows a window that may be hidden, minimised or behind others: restored,
// raised and asked to be made active.
void bringForward(QWidget* window);

} // namespace WindowPlacement
