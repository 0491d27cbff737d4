/*
 * Turns a click on a game logo or menu item into a page in the browser window. Each command hands
 * its LinkId to one shared helper, which looks up the address and opens the window. The link table
 * points back at these commands, and attach() walks it to connect them.
 */
#include "linkcommands.h"

#include "browserloader.h"
#include "linktable.h"
#include "platform/failure.h"
#include "platform/clickablelabel.h"
#include "platform/ruvud.h"
#include "shell/frmmain.h"

#include <QAction>
#include <QWidget>

namespace {

// A link command: its row of the link table gives the address.
void openLink(Web::LinkId id)
{
    // Must come before open(): the browser form reads gStartURL as it loads, and an empty one
    // leaves it without a page.
    Ruvud::gStartURL = Web::addressOf(id);
    QWidget* browser = BrowserLoader::open();
    BrowserLoader::showModeless(browser);
}

} // namespace

namespace Web {

void imglotto649_Click()
{
    openLink(LinkId::Ruvud649);
}
void imgpick3_Click()
{
    openLink(LinkId::Pick3);
}
void imgontario49_Click()
{
    openLink(LinkId::Ontario49);
}
void imgsuper7_Click()
{
    openLink(LinkId::Super7);
}
void imglottario_Click()
{
    openLink(LinkId::Lottario);
}
void mnuInternetResult_Click()
{
    openLink(LinkId::InternetResult);
}
void mnuFileInternetEverWon_Click()
{
    openLink(LinkId::InternetEverWon);
}
void mnuFileInternetAnalysis_Click()
{
    openLink(LinkId::InternetAnalysis);
}
void mnuFileInternetZodiac_Click()
{
    openLink(LinkId::InternetZodiac);
}
void mnuFileCndInfo_Click()
{
    openLink(LinkId::CndInfo);
}

void attach(frmmain& window)
{
    // A trigger is a game logo (a picture that reports clicks) or a menu item.
    for (const Link& link : linkTable()) {
        const auto run = [command = link.run] { Failure::guard(command); };
        if (const GameId* game = std::get_if<GameId>(&link.trigger)) {
            ClickableLabel* logo = window.panel(*game).logo;
            // The logo is also the context object, so the connection ends with it.
            QObject::connect(logo, &ClickableLabel::clicked, logo, run);
        } else {
            QAction* item = window.menuItem(std::get<MainMenu>(link.trigger));
            QObject::connect(item, &QAction::triggered, item, run);
        }
    }
}

} // namespace Web
