#include "numberlabel.h"

#include <QLabel>

namespace NumberLabel {

void show(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->setAccessibleName(caption == Placeholder ? QStringLiteral("No number") : caption);
    label->adjustSize();
}

} // namespace NumberLabel
