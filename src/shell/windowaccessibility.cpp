#include "windowaccessibility.h"

#include "platform/product.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFocusFrame>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace {

// The windows by class name: the shell's own here, those of the layers above
// (the browser, in a module of its own) as they register.
struct WindowRole {
    QLatin1String className;
    QAccessible::Role role;
};

QList<WindowRole>& windows()
{
    static QList<WindowRole> known {
        { QLatin1String("frmSplash"), QAccessible::Window },
        { QLatin1String("frmHelp"), QAccessible::Window },
        { QLatin1String("frmabout"), QAccessible::Dialog },
    };
    return known;
}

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
            text = Product::name();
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

// An item of an open menu. Qt's own item gives its underlined letter as Alt
// and the letter, as if that chose the item from anywhere; inside the open
// menu the letter alone does ("E&xit": X). The rest is as Qt's.
class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemInterface(QMenu* menu, QAction* action)
        : m_menu(menu)
        , m_action(action)
    {
    }

    bool isValid() const override { return !m_menu.isNull() && !m_action.isNull(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && m_action->menu() != nullptr
            ? QAccessible::queryAccessibleInterface(m_action->menu())
            : nullptr;
    }
    int childCount() const override { return m_action->menu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && m_action->menu() != nullptr
                && child->object() == m_action->menu()
            ? 0
            : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString(m_action->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (t == QAccessible::Accelerator)
            return accessKey();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (m_menu == nullptr)
            return QRect();
        const QRect place = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (m_menu == nullptr || !m_menu->isVisible() || !m_action->isVisible())
            state.invisible = true;
        if (m_menu != nullptr && m_menu->activeAction() == m_action)
            state.focused = true;
        if (m_action->isSeparator() || !m_action->isEnabled())
            state.disabled = true;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = m_action->menu() != nullptr;
        if (m_menu != nullptr && m_menu->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            state.hotTracked = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action->isEnabled() || m_action->isSeparator())
            return {};
        return { m_action->menu() != nullptr ? showMenuAction() : pressAction() };
    }
    void doAction(const QString& name) override
    {
        if (!m_action->isEnabled())
            return;
        if (name == pressAction())
            m_action->trigger();
        else if (name == showMenuAction() && m_menu != nullptr)
            m_menu->setActiveAction(m_action);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString key = accessKey();
        // Asked for the press (as the reader's bridge asks) or for the
        // item's own action.
        const bool ours = name == pressAction() || actionNames().contains(name);
        return ours && !key.isEmpty() ? QStringList { key } : QStringList();
    }

private:
    // The letter after a single ampersand, as the item's key inside the menu.
    QString accessKey() const
    {
        const QString caption = m_action->text();
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption.at(i) != u'&')
                continue;
            if (caption.at(i + 1) == u'&') {
                ++i;
                continue;
            }
            return QKeySequence(caption.at(i + 1).toUpper().unicode()).toString();
        }
        return QString();
    }

    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// A plain frame groups controls, as a group box does. Qt tells a reader it
// is a frame, the role of a top-level window, and a reader then takes the
// controls on it for those of a window that is not on screen.
QAccessibleInterface* frameFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QFrame"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && !widget->isWindow()
        ? new QAccessibleWidget(widget, QAccessible::Grouping)
        : nullptr;
}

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

void showFramesAsGroups()
{
    // The factory asked last is the one installed first; Qt's own for its
    // widgets is installed as the application starts, and answers for a
    // frame too.
    static const bool installed = [] {
        QAccessible::installFactory(frameFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void addWindowClass(const char* className, QAccessible::Role role)
{
    windows().append({ QLatin1String(className), role });
}

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("RuvudApplication"))
        return new ApplicationInterface;
    if (className == QLatin1String("QAction")) {
        // An item of one of our menus; the menu bar's own items stay Qt's.
        auto* action = qobject_cast<QAction*>(object);
        if (action == nullptr)
            return nullptr;
        for (QObject* owner : action->associatedObjects()) {
            auto* menu = qobject_cast<QMenu*>(owner);
            if (menu != nullptr && menu->actions().contains(action))
                return new MenuItemInterface(menu, action);
        }
        return nullptr;
    }
    // The name first: every object that any reader asks about passes by here,
    // the web engine's half-made ones included, and only ours are looked at.
    for (const WindowRole& window : windows()) {
        if (className != window.className)
            continue;
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || !widget->isWindow())
            return nullptr;
        return new WindowInterface(widget, window.role);
    }
    return nullptr;
}

} // namespace WindowAccessibility
