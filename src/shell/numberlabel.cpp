#include "numberlabel.h"

#include <QEvent>
#include <QLabel>

namespace NumberLabel {

namespace {

// Sizes a hidden label when it is next shown. Most number labels are made on
// panels that are not on screen; measuring them then would load the numbers'
// font at start for nothing.
class SizeWhenShown : public QObject
{
public:
    explicit SizeWhenShown(QLabel* label)
        : QObject(label)
    {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QLabel*>(watched)->adjustSize();
            watched->removeEventFilter(this);
            // Out of the label's children at once: a caption set before the
            // deferred delete runs gets a filter of its own.
            setParent(nullptr);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void show(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->setAccessibleName(caption == Placeholder ? QStringLiteral("No number") : caption);
    if (label->isVisible())
        label->adjustSize();
    else if (label->findChild<SizeWhenShown*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new SizeWhenShown(label);
}

} // namespace NumberLabel
