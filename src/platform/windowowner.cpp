/*
 * Keeps a chain of owners through one file-level pointer: constructing an owner makes it current
 * and remembers the one before, and destroying it deletes its windows first and then hands the
 * place back.
 */
#include "windowowner.h"

#include <utility>

namespace {

WindowOwner* g_current = nullptr;

} // namespace

WindowOwner::WindowOwner()
    : m_previous(g_current)
{
    g_current = this;
}

WindowOwner::~WindowOwner()
{
    deleteAll();
    if (g_current == this)
        g_current = m_previous;
}

QWidget* WindowOwner::find(const QString& name) const
{
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? nullptr : found->second.data();
}

void WindowOwner::keep(const QString& name, QWidget* window)
{
    m_windows[name] = window;
}

void WindowOwner::deleteAll()
{
    // Taken out first: deleting one window may delete another (its child).
    const auto windows = std::exchange(m_windows, {});
    // A child destroyed along with its parent earlier in this loop has already turned its guarded
    // pointer null, and deleting null does nothing.
    for (const auto& [name, window] : windows)
        delete window.data();
}

QWidget* WindowOwner::window(const QString& name)
{
    return g_current != nullptr ? g_current->find(name) : nullptr;
}

void WindowOwner::adopt(const QString& name, QWidget* window)
{
    Q_ASSERT_X(g_current != nullptr, "WindowOwner", "a window is kept with no owner");
    if (g_current != nullptr)
        g_current->keep(name, window);
}
