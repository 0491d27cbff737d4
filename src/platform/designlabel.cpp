/*
 * Gives a label its name, look, caption and place in one call, and on request fits it to its text.
 */
#include "designlabel.h"

#include "caption.h"
#include "twips.h"

namespace DesignLabel {

void setUp(QLabel* label, const QString& name, const QString& caption, const QFont& font, int left,
    int top, int width, int height, Size size, Qt::Alignment alignment)
{
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    Caption::setLabel(label, caption);
    Twips::place(label, left, top, width, height);
    if (size == Size::FitsText) {
        // QRect::right() is left + width - 1: left 10, width 50 gives 59, so at width 30 the label
        // moves to 30.
        const int right = label->geometry().right();
        label->adjustSize();
        if (alignment & Qt::AlignRight)
            label->move(right - label->width() + 1, label->y());
    }
}

} // namespace DesignLabel
