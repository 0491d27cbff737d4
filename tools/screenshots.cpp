// Renders the program's windows to PNG files under the offscreen platform:
//   screenshots <folder>
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "luck/frmZelvo.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmabout.h"
#include "shell/frmmain.h"
#include "shell/gamelayout.h"
#include "platform/ruvud.h"
#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"
#include "offscreentool.h"
#include "support/mainwindow.h"

using OffscreenTool::save;

// Takes the pictures in one pass through the program's windows. Each window is shown and brought
// to its wanted state before save() grabs it, and a window that fails to appear ends the run
// through qFatal.
int main(int argc, char** argv)
{
    OffscreenTool::prepare();
    RuvudApplication app(argc, argv);
    WindowOwner windows;
    const QDir folder = OffscreenTool::outputFolder(argc, argv);

    frmSplash splash;
    splash.show();
    save(splash, folder, QStringLiteral("splash"));

    const auto shown = makeShownMainWindow();
    if (!shown)
        qFatal("the main window was not shown");
    frmmain& window = *shown;
    save(window, folder, QStringLiteral("menu"));

    // Each game's panel after Generate, in a file named after its logo
    // ("logo_pick3.svg": pick3.png).
    for (const GameInfo& game : GameCatalogue) {
        // A game that draws no numbers has no Generate result to show, so it gets no picture.
        if (!game.drawsNumbers())
            continue;
        const GameId g = game.id;
        // Menu pictures count from 0 and game ids from 1: the game with id 3 is opened by picture
        // 2.
        window.imgpic_Click(static_cast<std::int16_t>(g - 1));
        // True for odd ids and false for even ones, so the pictures cover both states.
        Ruvud::gZelvoAdded = g % 2 == 1;
        window.panel(g).generate->click();
        const std::string_view artwork = layoutOf(g).artwork;
        QString file = QString::fromLatin1(artwork.data(), static_cast<qsizetype>(artwork.size()));
        file.remove(QStringLiteral("logo_")).remove(QStringLiteral(".svg"));
        save(window, folder, file);
        // Returns to the menu, from which the next round opens its game.
        window.cmdback_Click(g);
    }

    frmabout about(&window);
    about.show();
    save(about, folder, QStringLiteral("about"));
    about.close();

    frmHelp* help = frmHelp::showFor(&window);
    // Handles pending events, such as layout and paint requests, before the grab.
    QCoreApplication::processEvents();
    save(*help, folder, QStringLiteral("help"));
    help->close();

    frmZelvo& zelvo = frmZelvo::instance();
    zelvo.show();
    if (!QTest::qWaitForWindowExposed(&zelvo))
        qFatal("the luck-text window did not come up");
    auto* text = zelvo.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    text->setPlainText(
        QStringLiteral("Anna, Boris and little Chen\nBorn 12 May, 3 March, 29 February\n"
                       "CLOVER LUCKY PEACE\nThe house on Maple Street, number 49"));
    text->moveCursor(QTextCursor::End);
    save(zelvo, folder, QStringLiteral("zelvo-collapsed"));
    zelvo.lblinstruct_Click();
    auto* slide = zelvo.findChild<QTimer*>(QStringLiteral("Timer1"));
    // The timer is active while the panel slides open. Waiting up to ten seconds for it to stop
    // keeps a half-open panel out of the picture.
    if (!QTest::qWaitFor([slide] { return !slide->isActive(); }, 10000))
        qFatal("the explanation panel did not open");
    save(zelvo, folder, QStringLiteral("zelvo-expanded"));
    // Ends the shared instance while the application object still exists.
    frmZelvo::destroyInstance();
    return 0;
}
