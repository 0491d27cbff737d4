#include "rulescommands.h"

#include "rulestable.h"
#include "platform/controlarray.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QAbstractButton>
#include <QWidget>

namespace Rules {

void cmdrules_Click(std::int16_t Index)
{
    const QList<RulesBox>* boxes = rulesFor(Index);
    if (boxes == nullptr)
        return;
    for (const RulesBox& box : *boxes)
        MessageBox::information(QApplication::activeWindow(), messageText(box), box.title);
}

void attach(QWidget& window)
{
    for (const GameInfo& game : GameCatalogue) {
        const GameId index = game.id;
        if (rulesFor(index) == nullptr)
            continue;
        auto* button = window.findChild<QAbstractButton*>(ControlArray::name("cmdrules", index));
        if (button != nullptr)
            QObject::connect(
                button, &QAbstractButton::clicked, button, [index] { cmdrules_Click(index); });
    }
}

} // namespace Rules
