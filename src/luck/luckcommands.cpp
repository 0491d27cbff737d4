#include "luckcommands.h"

#include "frmZelvo.h"
#include "shell/controlarray.h"
#include "shell/frmmain.h"
#include "shell/menucommands.h"
#include "shell/subsystems.h"

#include <QAction>
#include <QAbstractButton>
#include <QWidget>

namespace Luck {

void openZelvoWindow()
{
    frmZelvo& window = frmZelvo::instance();
    window.exec();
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

void attachTo(QWidget& window)
{
    for (std::int16_t index = 0; index <= 5; ++index) {
        auto* button
            = window.findChild<QAbstractButton*>(ControlArray::name("cmdAddZelvo", index));
        if (button != nullptr)
            QObject::connect(
                button, &QAbstractButton::clicked, button, [index] { cmdAddZelvo_Click(index); });
    }
    // The window is modal: the menu command runs once the activation that
    // chose it has returned.
    if (auto* action = window.findChild<QAction*>(QStringLiteral("mnuFileZelvo")))
        MenuCommands::connectAfterActivation(action, action, [] { mnuFileZelvo_Click(); });
}

void attach(frmmain& window)
{
    attachTo(window);
}

} // namespace Luck
