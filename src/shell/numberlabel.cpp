#include "numberlabel.h"

#include "platform/autosize.h"

#include <QLabel>

namespace NumberLabel {

void show(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->setAccessibleName(caption == Placeholder ? QStringLiteral("No number") : caption);
    // Most number labels are made on panels that are not on screen.
    AutoSize::fit(label);
}

} // namespace NumberLabel
