#pragma once

#include <QObject>

// Keeps every window title exactly as the window sets it on an X11 desktop.
// There the toolkit puts the application's name in place of an empty title;
// a window whose caption is empty gets an empty name again.
class WindowTitles : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application; does nothing off X11.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowTitles(QObject* parent);
};
