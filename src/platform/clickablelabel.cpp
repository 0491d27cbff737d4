/*
 * Lets a label be clicked by mouse, by keyboard or through a screen reader, each path ending in
 * the same clicked() signal. The mouse path pairs a left press with its release through m_pressed,
 * the key path emits from the key press itself, and the reader's path goes through an accessible
 * object that the factory makes for the label. That object keeps no copy of the label's role,
 * picture or expanded value but asks the label whenever a reader queries it.
 */
#include "clickablelabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// What a screen reader sees of a ClickableLabel: a picture (or a text) with
// one action, Press, which clicks it. The click runs after the action has
// returned, so a message box that it opens does not hold the reader.
class ClickableLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickableLabelAccessible(ClickableLabel* label)
        : QAccessibleWidget(label, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        // A role set on the label wins; otherwise the answer follows the picture the label holds
        // at the time of the call.
        if (const auto role = label()->accessibleRole())
            return *role;
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Empty until setExpanded() is first called, so a plain label is not reported as
        // expandable.
        if (const auto expanded = label()->expanded()) {
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!widget()->isEnabled())
            return;
        // The label is also the context object of the queued call, so Qt drops the call if the
        // label is destroyed before it runs.
        QPointer<ClickableLabel> target = label();
        QMetaObject::invokeMethod(
            target, [target] { emit target->clicked(); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    // Qt asks again with each base class name in turn, so a class derived from ClickableLabel gets
    // this interface too.
    if (className == QLatin1String("ClickableLabel") && object != nullptr && object->isWidgetType())
        return new ClickableLabelAccessible(static_cast<ClickableLabel*>(object));
    return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(QWidget* parent)
    : QLabel(parent)
{
    // The static initialiser runs once, so the factory is installed with the first label and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before m_pressed is cleared. On a label 40 pixels wide, a release at x = 45 is no
    // click, so dragging off the label cancels the press.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click: its first press and release were
    // the click, so the release that follows is none. (The base class would
    // take this for another press.)
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    event->accept();
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emit mouseMoved();
}

void ClickableLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    // Without mouse tracking Qt sends moves only while a button is held; entering the label is
    // therefore reported as a move too.
    emit mouseMoved();
}

void ClickableLabel::setFocusMark(bool shown)
{
    m_focusMark = shown;
    update();
}

void ClickableLabel::setAccessibleRole(QAccessible::Role role)
{
    m_role = role;
}

void ClickableLabel::setExpanded(bool expanded)
{
    // An unset value differs from false, so a first call with false still goes through and makes
    // the label expandable.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // These flags name the states that changed, not their new values; a reader gets those from
    // state(), so m_expanded is set first.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, which must not count as a modifier
    // here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (m_arrowKeysMoveFocus && plain) {
        const int key = event->key();
        if (key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_Left
            || key == Qt::Key_Up) {
            event->accept();
            focusNextPrevChild(key == Qt::Key_Right || key == Qt::Key_Down);
            return;
        }
    }
    // As a push button: Return, Enter and space click it, once per press.
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space;
    if (!press || !plain) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A repeat from a held key is accepted as well, so it does not travel on to the parent window.
    event->accept();
    if (!event->isAutoRepeat())
        emit clicked();
}

void ClickableLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    update();
    emit focusEntered(event->reason());
}

void ClickableLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_focusMark || !hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
