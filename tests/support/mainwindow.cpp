/*
 * Builds the main window, features attached before it shows; ShownMainWindow then owns it until
 * closed or replaced.
 */
#include "support/mainwindow.h"

#include <QFrame>
#include <QTest>

#include "app/startup.h"
#include "shell/frmmain.h"

std::unique_ptr<frmmain> makeShownMainWindow(std::optional<QPoint> at)
{
    auto window = std::make_unique<frmmain>();
    Startup::attachFeatures(*window);
    if (at.has_value())
        window->move(*at);
    window->show();
    // On a timeout, returning null also deletes the window.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void showOnlyPanel(frmmain& window, int panel)
{
    // A number outside the range hides every panel.
    for (int i = 0; i < frmmain::PanelCount; ++i)
        window.fraMenu(i)->setVisible(i == panel);
}

bool ShownMainWindow::open(std::optional<QPoint> at)
{
    // A window still open is deleted only after the new one is made.
    m_window = makeShownMainWindow(at);
    return m_window != nullptr;
}

void ShownMainWindow::close()
{
    m_window.reset();
}
