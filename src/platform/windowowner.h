#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

// The secondary windows of a run (help, the luck text, the browser): at most
// one of each, held by name with a guarded pointer that reads null once its
// window is destroyed, whoever destroyed it (the window itself on close, its
// parent window, or the owner). The owner deletes what it still holds when it
// goes, while the application object still exists.
//
// The program's start-up makes the owner of the run; a test program makes its
// own. While an owner exists it is the current one; the windows' commands
// keep and find their windows through it.
class WindowOwner
{
public:
    WindowOwner();
    ~WindowOwner();
    WindowOwner(const WindowOwner&) = delete;
    WindowOwner& operator=(const WindowOwner&) = delete;

    // The window kept as `name`, or null when there is none (any more).
    QWidget* find(const QString& name) const;
    template <typename Window> Window* find(const QString& name) const
    {
        return qobject_cast<Window*>(find(name));
    }

    // Keeps `window` as `name`, in place of any window kept so before.
    void keep(const QString& name, QWidget* window);

    // Deletes every window still kept.
    void deleteAll();

    // The same through the current owner: the window kept as `name` (null
    // without an owner), and keeping one (which needs an owner).
    static QWidget* window(const QString& name);
    template <typename Window> static Window* window(const QString& name)
    {
        return qobject_cast<Window*>(window(name));
    }
    static void adopt(const QString& name, QWidget* window);

private:
    std::map<QString, QPointer<QWidget>> m_windows;
    WindowOwner* m_previous = nullptr;
};
