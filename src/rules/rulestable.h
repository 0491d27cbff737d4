#pragma once

#include "games/gamecatalogue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Rules {

// One message box of a game's rules: its title and its lines; an empty line
// is an empty text.
struct RulesBox {
    QString title;
    QStringList lines;
};

// The rules of the games 1 to 5, each as the boxes shown one after another.
using RulesTable = QMap<GameId, QList<RulesBox>>;

const RulesTable& rulesTable();

// The boxes of a game, or nullptr when the id has none (0, 6 and others).
const QList<RulesBox>* rulesFor(GameId id);

// A box's message: its lines joined by a carriage return.
QString messageText(const RulesBox& box);

} // namespace Rules
