#include "generatecommands.h"

#include "games/drawnumbers.h"
#include "shell/numberlabel.h"
#include "platform/announcer.h"
#include "platform/randomsource.h"
#include "platform/controlarray.h"
#include "platform/ruvud.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

QLabel* statusLabel(QWidget& window, int index)
{
    return window.findChild<QLabel*>(ControlArray::name("lblZelvoStatus", index));
}

QLabel* numberLabel(QWidget& window, const GameInfo& game, int k)
{
    return window.findChild<QLabel*>(ControlArray::name(game.numberLabels, k));
}

// The hourglass over the whole command, put back however it ends.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget& window)
        : m_window(window)
    {
        m_window.setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() { m_window.unsetCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget& m_window;
};

} // namespace

void cmdgenerate_Click(QWidget& window, std::int16_t Index)
{
    const BusyPointer busy(window);
    Random::reseedFromClock();
    const GameInfo* game = findGame(Index);
    if (game == nullptr)
        return;
    QLabel* status = statusLabel(window, game->statusLabelIndex);
    if (status != nullptr)
        status->setVisible(Ruvud::gZelvoAdded);
    const DrawResult numbers = DrawNumbers(Index);
    QStringList spoken;
    for (int k = 0; k < static_cast<int>(numbers.size()); ++k) {
        if (QLabel* label = numberLabel(window, *game, k))
            NumberLabel::show(label, QString::number(numbers[k]));
        spoken << QString::number(numbers[k]);
    }
    // A screen reader hears the draw, and the Zelvo sentence when it shows.
    QString announcement = spoken.join(QStringLiteral(", ")) + u'.';
    if (status != nullptr && Ruvud::gZelvoAdded)
        announcement += u' ' + status->text();
    Announcer::say(&window, announcement);
}

void cmdclear_Click(QWidget& window, std::int16_t Index)
{
    for (const GameInfo& each : GameCatalogue) {
        if (QLabel* status = statusLabel(window, each.statusLabelIndex))
            status->hide();
    }
    const GameInfo* game = findGame(Index);
    if (game == nullptr)
        return;
    for (int k = 0; k < game->count; ++k) {
        if (QLabel* label = numberLabel(window, *game, k))
            NumberLabel::show(label, NumberLabel::Placeholder);
    }
}

namespace Play {

void attach(QWidget& window)
{
    for (const GameInfo& game : GameCatalogue) {
        const GameId g = game.id;
        if (auto* generate
            = window.findChild<QAbstractButton*>(ControlArray::name("cmdgenerate", g)))
            QObject::connect(generate, &QAbstractButton::clicked, generate,
                [&window, g] { cmdgenerate_Click(window, g); });
        if (auto* clear = window.findChild<QAbstractButton*>(ControlArray::name("cmdclear", g)))
            QObject::connect(clear, &QAbstractButton::clicked, clear,
                [&window, g] { cmdclear_Click(window, g); });
    }
}

} // namespace Play
