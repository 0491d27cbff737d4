#pragma once

#include <QAccessible>
#include <QLabel>

#include <optional>

// A picture or label that reports clicks and mouse moves: the game logos, the
// pictures of the game menu, the word "Custom" and the like. It takes no
// keyboard focus unless given a focus policy; one that has the focus is
// clicked by Return, Enter and space, and shows a focus mark unless told not
// to. A screen reader presses it through its accessible press action; it is
// told of a picture (or a text) unless given another role, such as a button
// where the label acts as one.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    // Whether the label draws the style's focus mark while it has the focus
    // (on by default; off where the window marks it some other way).
    void setFocusMark(bool shown);

    // Whether the arrow keys move the focus on, as Tab (Right, Down) and
    // Shift+Tab (Left, Up) do (off by default; on for a group of pictures).
    void setArrowKeysMoveFocus(bool on) { m_arrowKeysMoveFocus = on; }

    // The role a screen reader is told of.
    void setAccessibleRole(QAccessible::Role role);
    std::optional<QAccessible::Role> accessibleRole() const { return m_role; }

    // A label that opens and shuts something is expandable, and tells a
    // screen reader whether that is open now.
    void setExpanded(bool expanded);
    std::optional<bool> expanded() const { return m_expanded; }

signals:
    // Once per click; a double-click is one click.
    void clicked();
    void mouseMoved();
    void focusEntered(Qt::FocusReason reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
    bool m_focusMark = true;
    bool m_arrowKeysMoveFocus = false;
    std::optional<QAccessible::Role> m_role;
    std::optional<bool> m_expanded;
};
