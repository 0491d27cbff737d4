#pragma once

#include <QSize>

class QScreen;
class QWidget;

namespace WindowPlacement {

// Centres a top-level window's frame on its owner's frame, then keeps it on
// the owner's screen (below). A window that has not been shown yet has no
// frame the platform knows of; it is taken to get a frame like its owner's.
void centreOnOwner(QWidget* window, const QWidget* owner);

// Centres a top-level window's frame on the screen's available area, kept
// inside it (below).
void centreOnScreen(QWidget* window, const QScreen* screen);

// Moves a top-level window so that its frame lies inside the screen's
// available area; a frame larger than the area starts at its top left
// corner, so that the title bar and the top of the window are on screen.
void keepOnScreen(QWidget* window, const QScreen* screen);

// The largest client area a top-level window can have with its frame inside
// the screen's available area. A window not shown yet is taken to get a
// frame of the style's frame width and title bar.
QSize room(const QWidget* window, const QScreen* screen);

// The screen a window opens on that belongs to `owner`: the owner's, and
// without an owner the primary screen, where the program's first window
// opened.
QScreen* screenFor(const QWidget* owner);

// Puts a shown top-level window's platform window on the screen: the
// toolkit can leave a new window on the screen it was made on (the one at
// 0,0) when its owner stands on another (seen with Qt 6.8). Nothing where
// either is missing.
void moveToScreen(QWidget* window, QScreen* screen);

// Shows a window that may be hidden, minimised or behind others: restored,
// raised and asked to be made active.
void bringForward(QWidget* window);

// On X11 the window manager frames and places a window after it is shown,
// and may leave its frame a little past the screen's edge, most of all at a
// high scale, where the frame the program reckoned with is not the one drawn.
// Once the application object exists, every top-level window is kept inside
// its screen once it has been framed, once each showing, so that the user can
// still move it where they like. Does nothing off X11.
void keepFramedWindowsOnScreen();

} // namespace WindowPlacement
