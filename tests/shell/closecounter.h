#pragma once

#include <QEvent>
#include <QObject>

// Counts the close requests a window gets, without changing how it answers.
class CloseCounter : public QObject
{
public:
    explicit CloseCounter(QObject* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};
