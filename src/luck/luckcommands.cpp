#include "luckcommands.h"

#include "frmZelvo.h"
#include "games/gamecatalogue.h"
#include "platform/controlarray.h"
#include "platform/modalshow.h"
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

void attach(QWidget& window)
{
    // Each game panel has one; it shares its index with the panel's status label.
    for (const GameInfo& game : GameCatalogue) {
        const std::int16_t index = game.statusLabelIndex;
        auto* button = window.findChild<QAbstractButton*>(ControlArray::name("cmdAddZelvo", index));
        if (button != nullptr)
            QObject::connect(
                button, &QAbstractButton::clicked, button, [index] { cmdAddZelvo_Click(index); });
    }
    // The window is modal: the menu command runs once the activation that
    // chose it has returned.
    if (auto* action = window.findChild<QAction*>(QStringLiteral("mnuFileZelvo")))
        MenuCommands::connectAfterActivation(action, action, [] { mnuFileZelvo_Click(); });
}

} // namespace Luck
