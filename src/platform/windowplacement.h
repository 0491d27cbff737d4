#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>

namespace WindowPlacement {

// Centres a top-level window's frame on its owner's frame. A window that
// has not been shown yet has no frame the platform knows of; it is taken to
// get a frame like its owner's.
inline void centreOnOwner(QWidget* window, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    auto frameMargins = [](const QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    const QWidget* ownerWindow = owner->window();
    QMargins margins = frameMargins(window);
    if (margins.isNull())
        margins = frameMargins(ownerWindow);
    QRect frame(QPoint(0, 0), window->size().grownBy(margins));
    frame.moveCenter(ownerWindow->frameGeometry().center());
    window->move(frame.topLeft()); // a top-level window's position is its frame's
}

} // namespace WindowPlacement
