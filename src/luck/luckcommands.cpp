#include "luckcommands.h"

#include "frmZelvo.h"
#include "platform/controlarray.h"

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

void attach(QWidget& window)
{
    for (std::int16_t index = 0; index <= 5; ++index) {
        auto* button
            = window.findChild<QAbstractButton*>(ControlArray::name("cmdAddZelvo", index));
        if (button != nullptr)
            QObject::connect(
                button, &QAbstractButton::clicked, button, [index] { cmdAddZelvo_Click(index); });
    }
    if (auto* action = window.findChild<QAction*>(QStringLiteral("mnuFileZelvo")))
        QObject::connect(action, &QAction::triggered, action, [] { mnuFileZelvo_Click(); });
}

} // namespace Luck
