/*
 * Turns a left press and a release inside the label into one clicked(), and reports pointer entry
 * as well as movement through mouseMoved().
 */
#include "picturelabel.h"

#include <QMouseEvent>

void PictureLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last: nothing here touches the label once the slots have run.
    if (click)
        emit clicked();
}

void PictureLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emit mouseMoved();
}

void PictureLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseMoved();
}
