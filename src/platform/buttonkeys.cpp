/*
 * Turns Return and Enter into button clicks through one event filter, which the window owns and
 * its buttons share. Only buttons that exist when install() runs are covered.
 */
#include "buttonkeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

class ReturnPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, so that bit is masked out first; Ctrl+Return
        // still counts as modified and passes through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->isVisible() || !button->isEnabled())
            return false;
        // A held key clicks once: its repeats are swallowed here, so they do not reach the window
        // either.
        if (!key->isAutoRepeat())
            button->animateClick();
        return true;
    }
};

} // namespace

namespace ButtonKeys {

void install(QWidget* window)
{
    auto* presses = new ReturnPresses(window);
    // Qt's own buttons too (a tool bar's extension button): found over the
    // window's children.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A dialog's default buttons take Return themselves.
        auto* push = qobject_cast<QPushButton*>(button);
        if (push == nullptr || !push->autoDefault())
            button->installEventFilter(presses);
    }
}

} // namespace ButtonKeys
