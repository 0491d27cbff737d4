/*
 * Shows a game's rules from the rules table as message boxes, and connects the panels' rules
 * buttons to that.
 */
#include "rulescommands.h"

#include "rulestable.h"
#include "platform/messagebox.h"
#include "shell/frmmain.h"

#include <QApplication>
#include <QAbstractButton>
#include <QWidget>

namespace Rules {

void cmdrules_Click(std::int16_t Index)
{
    const QList<RulesBox>* boxes = rulesFor(Index);
    if (boxes == nullptr)
        return;
    // The active window is asked for again at each box, as it may change while the user answers
    // the one before.
    for (const RulesBox& box : *boxes)
        MessageBox::information(QApplication::activeWindow(), messageText(box), box.title);
}

void attach(frmmain& window)
{
    for (const GameInfo& game : GameCatalogue) {
        const GameId index = game.id;
        QAbstractButton* button = window.panel(index).rules;
        if (button == nullptr || rulesFor(index) == nullptr)
            continue;
        QObject::connect(
            button, &QAbstractButton::clicked, button, [index] { cmdrules_Click(index); });
    }
}

} // namespace Rules
