#pragma once

#include <QLabel>

// A picture or label that reports clicks and mouse moves: the game logos, the
// pictures of the game menu, the word "Custom" and the like. It never takes
// the keyboard focus; a screen reader presses it through its accessible
// press action.
class PictureLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PictureLabel(QWidget* parent = nullptr);

signals:
    // Once per click; a double-click is one click.
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    bool m_pressed = false;
};
