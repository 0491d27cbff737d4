#include "autosize.h"

#include <QEvent>
#include <QWidget>

namespace AutoSize {

namespace {

// Sizes its widget on the widget's next show, then goes.
class FitWhenShown : public QObject
{
    Q_OBJECT

public:
    explicit FitWhenShown(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->adjustSize();
            watched->removeEventFilter(this);
            // Out of the widget's children at once: a fit asked for before
            // the deferred delete runs gets a filter of its own.
            setParent(nullptr);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void fit(QWidget* widget)
{
    // The widget is anyone's: a fit still waiting is known as a child of it.
    if (widget->isVisible())
        widget->adjustSize();
    else if (widget->findChild<FitWhenShown*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new FitWhenShown(widget);
}

} // namespace AutoSize

#include "autosize.moc"
