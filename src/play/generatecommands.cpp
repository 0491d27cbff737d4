/*
 * Runs the Generate and Clear buttons of the game panels: attach ties each panel's pair to the two
 * handlers with that game's id, which picks the panel to work on. A draw goes from DrawNumbers
 * into the panel's labels and, as one sentence, to the announcer. Generate sets its own panel's
 * status label from a global flag, while Clear hides that label on every panel.
 */
#include "generatecommands.h"

#include "games/drawnumbers.h"
#include "shell/frmmain.h"
#include "shell/numberlabel.h"
#include "platform/announcer.h"
#include "platform/randomsource.h"
#include "platform/ruvud.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The hourglass over the whole command, put back however it ends.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget& window)
        : m_window(window)
    {
        m_window.setCursor(Qt::WaitCursor);
    }
    // Drops the window's own cursor rather than restoring an earlier one, so nested instances
    // would lose the hourglass when the inner one ends.
    ~BusyPointer() { m_window.unsetCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget& m_window;
};

} // namespace

void cmdgenerate_Click(frmmain& window, std::int16_t Index)
{
    const BusyPointer busy(window);
    Random::reseedFromClock();
    if (findGame(Index) == nullptr)
        return;
    const GamePanel& panel = window.panel(Index);
    panel.status->setVisible(Ruvud::gZelvoAdded);
    const DrawResult numbers = DrawNumbers(Index);
    QStringList spoken;
    // Stops at the shorter list: six numbers for seven labels would fill six and leave the
    // seventh's old text.
    for (std::size_t k = 0; k < numbers.size() && k < panel.numbers.size(); ++k) {
        NumberLabel::show(panel.numbers[k], QString::number(numbers[k]));
        spoken << QString::number(numbers[k]);
    }
    // A screen reader hears the draw, and the Zelvo sentence when it shows.
    QString announcement = spoken.join(QStringLiteral(", ")) + u'.';
    if (Ruvud::gZelvoAdded)
        announcement += u' ' + panel.status->text();
    Announcer::say(&window, announcement);
}

void cmdclear_Click(frmmain& window, std::int16_t Index)
{
    // Comes before the index check, so an unknown index still hides these.
    for (const GameInfo& each : GameCatalogue)
        window.panel(each.id).status->hide();
    if (findGame(Index) == nullptr)
        return;
    for (QLabel* label : window.panel(Index).numbers)
        NumberLabel::show(label, NumberLabel::Placeholder);
    // The focus stays on Clear: a screen reader hears what it did.
    Announcer::say(&window, QStringLiteral("Numbers cleared."));
}

namespace Play {

void attach(frmmain& window)
{
    for (const GameInfo& game : GameCatalogue) {
        const GameId g = game.id;
        const GamePanel& panel = window.panel(g);
        // With the button as context the connection ends with it; the window is captured by
        // reference and must outlive the clicks.
        QObject::connect(panel.generate, &QAbstractButton::clicked, panel.generate,
            [&window, g] { cmdgenerate_Click(window, g); });
        QObject::connect(panel.clear, &QAbstractButton::clicked, panel.clear,
            [&window, g] { cmdclear_Click(window, g); });
    }
}

} // namespace Play
