#include "buttonkeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ReturnPresses : public QObject
{
public:
    explicit ReturnPresses(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(m_window->focusWidget());
        if (button == nullptr || !button->isVisible() || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->animateClick();
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

namespace ButtonKeys {

void install(QWidget* window)
{
    window->installEventFilter(new ReturnPresses(window));
}

} // namespace ButtonKeys
