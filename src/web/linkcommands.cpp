#include "linkcommands.h"

#include "browserloader.h"
#include "linktable.h"
#include "platform/failure.h"
#include "platform/picturelabel.h"
#include "platform/ruvud.h"

#include <QAction>
#include <QWidget>

namespace {

// The link command `command`: its row of the link table gives the address.
void openLink(void (*command)())
{
    const Web::Link* link = Web::linkOf(command);
    Q_ASSERT(link != nullptr);
    Ruvud::gStartURL = Web::addressOf(*link);
    QWidget* browser = BrowserLoader::open();
    BrowserLoader::showModeless(browser);
}

} // namespace

namespace Web {

void imglotto649_Click()
{
    openLink(imglotto649_Click);
}
void imgpick3_Click()
{
    openLink(imgpick3_Click);
}
void imgontario49_Click()
{
    openLink(imgontario49_Click);
}
void imgsuper7_Click()
{
    openLink(imgsuper7_Click);
}
void imglottario_Click()
{
    openLink(imglottario_Click);
}
void mnuInternetResult_Click()
{
    openLink(mnuInternetResult_Click);
}
void mnuFileInternetEverWon_Click()
{
    openLink(mnuFileInternetEverWon_Click);
}
void mnuFileInternetAnalysis_Click()
{
    openLink(mnuFileInternetAnalysis_Click);
}
void mnuFileInternetZodiac_Click()
{
    openLink(mnuFileInternetZodiac_Click);
}
void mnuFileCndInfo_Click()
{
    openLink(mnuFileCndInfo_Click);
}

void attach(QWidget& window)
{
    // A trigger is a game logo (a picture that reports clicks) or a menu item.
    for (const Link& link : linkTable()) {
        const QString trigger = QLatin1String(link.trigger);
        const auto run = [command = link.run] { Failure::guard(command); };
        if (auto* picture = window.findChild<PictureLabel*>(trigger))
            QObject::connect(picture, &PictureLabel::clicked, picture, run);
        else if (auto* action = window.findChild<QAction*>(trigger))
            QObject::connect(action, &QAction::triggered, action, run);
    }
}

} // namespace Web
