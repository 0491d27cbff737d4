#include "windowaccessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {

// The windows by class name. The browser window lives in a module of its
// own; its class name is enough to find it here.
struct WindowRole {
    const char* className;
    QAccessible::Role role;
};

constexpr WindowRole Windows[] = {
    { "frmSplash", QAccessible::Window },
    { "frmHelp", QAccessible::Window },
    { "frmabout", QAccessible::Dialog },
    { "frmBrowser", QAccessible::Window },
};

// A label with neither text nor picture says nothing to a reader.
bool saysNothing(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label != nullptr && label->text().isEmpty() && label->pixmap().isNull()
        && label->picture().isNull() && label->movie() == nullptr;
}

class WindowInterface : public QAccessibleWidget
{
public:
    WindowInterface(QWidget* window, QAccessible::Role role)
        : QAccessibleWidget(window, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A window without a caption has an empty title bar; a reader names
        // it after the product, as the main window's caption does.
        if (t == QAccessible::Name && text.isEmpty())
            text = QStringLiteral("Dalvent's Ruvud Zelvo Generator");
        return text;
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The children Qt lists for a widget, less the labels that say nothing.
    QWidgetList children() const
    {
        QWidgetList list;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child == nullptr || child->isWindow() || qobject_cast<QFocusFrame*>(child)
                || qobject_cast<QMenu*>(child) || saysNothing(child))
                continue;
            const QString name = child->objectName();
            if (name == QLatin1String("qt_rubberband")
                || name == QLatin1String("qt_spinbox_lineedit"))
                continue;
            list.append(child);
        }
        return list;
    }
};

// The application as a reader sees it: its windows on screen. The web engine
// keeps a hidden window of its own for drawing; it is no window of ours.
class ApplicationInterface : public QAccessibleApplication
{
public:
    int childCount() const override { return int(shown().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> list = shown();
        return index >= 0 && index < list.size() ? list.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shown().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shown() const
    {
        QList<QAccessibleInterface*> list;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            QAccessibleInterface* window = QAccessibleApplication::child(i);
            if (window != nullptr && !window->state().invisible)
                list.append(window);
        }
        return list;
    }
};

void installFactory()
{
    QAccessible::installFactory(&WindowAccessibility::factory);
}

} // namespace

// Installed as the library loads, before any window exists; factories only
// answer for the class names they know, so the order among them is of no
// account.
Q_CONSTRUCTOR_FUNCTION(installFactory)

namespace WindowAccessibility {

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("RuvudApplication"))
        return new ApplicationInterface;
    // The name first: every object that any reader asks about passes by here,
    // the web engine's half-made ones included, and only ours are looked at.
    for (const WindowRole& window : Windows) {
        if (className != QLatin1String(window.className))
            continue;
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || !widget->isWindow())
            return nullptr;
        return new WindowInterface(widget, window.role);
    }
    return nullptr;
}

} // namespace WindowAccessibility
