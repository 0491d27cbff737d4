#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

// Chooses `item` as a user does and runs at once the command it queued for
// after the activation (one that opens a modal window waits for the
// activation to return), ahead of the timers a test has set up to drive that
// window. `window` is the item's window, the context such commands run in.
inline void triggerNow(QAction* item, QObject* window)
{
    item->trigger();
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(item, QEvent::MetaCall);
}
