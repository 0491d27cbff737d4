#include "luckcommands.h"

#include "frmZelvo.h"
#include "platform/modalshow.h"
#include "shell/frmmain.h"
#include "shell/gamelayout.h"
#include "shell/menucommands.h"

#include <QAction>
#include <QAbstractButton>
#include <QWidget>

namespace Luck {

void openZelvoWindow()
{
    frmZelvo& window = frmZelvo::instance();
    ModalShow::exec(window);
    window.hide();
}

void cmdAddZelvo_Click(std::int16_t)
{
    openZelvoWindow();
}

void mnuFileZelvo_Click()
{
    openZelvoWindow();
}

void attach(frmmain& window)
{
    // Each game panel has one; it shares its index with the panel's status label.
    for (const GameLayout& layout : GameLayouts) {
        const std::int16_t index = layout.statusIndex;
        QAbstractButton* button = window.panel(layout.game).zelvo;
        QObject::connect(
            button, &QAbstractButton::clicked, button, [index] { cmdAddZelvo_Click(index); });
    }
    // The window is modal: the menu command runs once the activation that
    // chose it has returned.
    QAction* action = window.menuItem(MainMenu::FileZelvo);
    MenuCommands::connectAfterActivation(action, action, [] { mnuFileZelvo_Click(); });
}

} // namespace Luck
