#pragma once

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

#include "shell/frmmain.h"
#include "support/findchild.h"

// The main window as the program opens it: its features attached, shown, and
// exposed on the screen. Null when the window was never exposed, so that the
// caller's QVERIFY names the failure. `at` places it before it is shown.
std::unique_ptr<frmmain> makeShownMainWindow(std::optional<QPoint> at = std::nullopt);

// Shows the one panel and hides the others, without the commands that change
// panels (and what they do besides).
void showOnlyPanel(frmmain& window, int panel);

// The main window of a test class that gives each test function a new one:
// open() in the class's init() makes and shows it, close() in its cleanup()
// deletes it. It reads as a pointer to the window while it is open.
class ShownMainWindow
{
public:
    // Whether the window was exposed (see makeShownMainWindow), for the
    // caller's QVERIFY.
    [[nodiscard]] bool open(std::optional<QPoint> at = std::nullopt);
    void close();

    frmmain* get() const { return m_window.get(); }
    frmmain* operator->() const { return m_window.get(); }
    frmmain& operator*() const { return *m_window; }

    // The window's control of that object name (see namedChild).
    template <class T> T* child(const QString& name) const
    {
        return namedChild<T>(*m_window, name);
    }

private:
    std::unique_ptr<frmmain> m_window;
};
