/*
 * Places windows by their frames, title bar and borders included, and brings them to the front.
 * Both centring functions end in one helper that moves a frame-sized rectangle onto the target
 * centre.
 */
#include "windowplacement.h"

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// A top-level window's position is its frame's.
void centreFrame(QWidget* window, QRect frame, const QPoint& centre)
{
    frame.moveCenter(centre);
    window->move(frame.topLeft());
}

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom());
}

} // namespace

namespace WindowPlacement {

void centreOnOwner(QWidget* window, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    const QWidget* ownerWindow = owner->window();
    QMargins margins = frameMargins(window);
    // All-zero margins are taken to mean that no frame is known yet, so the owner's are borrowed:
    // a 400 by 300 window with margins of 4 and a title bar of 30 is centred as 408 by 334.
    if (margins.isNull())
        margins = frameMargins(ownerWindow);
    centreFrame(window, QRect(QPoint(0, 0), window->size().grownBy(margins)),
        ownerWindow->frameGeometry().center());
}

void centreOnScreen(QWidget* window, const QScreen* screen)
{
    if (screen != nullptr)
        centreFrame(window, window->frameGeometry(), screen->availableGeometry().center());
}

void bringForward(QWidget* window)
{
    // Clears only the minimised bit, so a window that was maximised before comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowPlacement
