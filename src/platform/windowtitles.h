#pragma once

#include <QObject>

// Keeps every window title as the window sets it on a desktop. There the
// toolkit puts the application's name in place of an empty title. On X11 a
// window whose caption is empty gets an empty name again; Wayland has no
// empty title (the toolkit always fills it in), so there such a window is
// titled with a single space, which reads as blank in title bars and window
// lists.
class WindowTitles : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application; does nothing off X11 and
    // Wayland.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowTitles(QObject* parent);
};
