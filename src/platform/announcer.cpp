#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QtGlobal>

namespace {

const QString NotificationName = QStringLiteral("announcement");

// The window is the caller's: its notification is kept among its children,
// by the name the accessibility factory knows it by.
QWidget* findNotification(const QWidget* window)
{
    return window->findChild<QWidget*>(NotificationName, Qt::FindDirectChildrenOnly);
}

} // namespace

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

// An empty widget of one pixel that draws nothing and takes neither the
// mouse nor the focus: a reader sees a notification with the last text.
class Notification : public QWidget
{
public:
    explicit Notification(QWidget* window)
        : QWidget(window)
    {
        setObjectName(NotificationName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }

    void announce(const QString& text)
    {
        hide();
        setAccessibleName(text);
        show();
    }
};

class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // The notification has no class of its own to Qt: it is known by name.
    if (className == QLatin1String("QWidget") && object != nullptr
        && object->objectName() == NotificationName && object->isWidgetType())
        return new NotificationAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace
#endif

namespace Announcer {

void say(QWidget* source, const QString& text)
{
    if (source == nullptr || text.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source, text);
    QAccessible::updateAccessibility(&event);
#else
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    QWidget* window = source->window();
    auto* notification = dynamic_cast<Notification*>(findNotification(window));
    if (notification == nullptr)
        notification = new Notification(window);
    notification->raise();
    notification->announce(text);
#endif
}

QWidget* notification(const QWidget* window)
{
    return findNotification(window);
}

} // namespace Announcer
