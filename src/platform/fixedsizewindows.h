#pragma once

#include <QObject>

// Windows of a fixed size (smallest and largest size the same) keep their
// size on an X11 desktop whatever size the window manager gives them: a
// window manager may force a size on any window (KWin's window rule that
// forces a size, a tiling script), and the window's controls, laid out at
// fixed places, would stand in a corner of it. (On Wayland, WaylandWindows
// does the same with the sizes the compositor sends.)
class FixedSizeWindows : public QObject
{
    Q_OBJECT

public:
    // Once the application object exists; does nothing off X11.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FixedSizeWindows(QObject* parent);
};
