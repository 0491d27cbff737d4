#pragma once

class QString;
class QWidget;

// Tells a screen reader of a change that moves no focus, such as a fresh
// draw. Where Qt has an announcement event, that is sent. Where it has none
// (before Qt 6.8), the text goes into a small notification of the window,
// which is shown anew each time: readers speak a notification as it
// appears, with its text, while they stay silent on a changed name or
// description.
namespace Announcer {

void say(QWidget* source, const QString& text);

// The notification of `window` that carries the text where Qt has no
// announcement event; null until the first announcement.
QWidget* notification(const QWidget* window);

} // namespace Announcer
