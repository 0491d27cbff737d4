#include "linkcommands.h"

#include "browserloader.h"
#include "linktable.h"
#include "platform/failure.h"
#include "platform/picturelabel.h"
#include "platform/ruvud.h"

#include <QAction>

namespace {

void openLink(const char* command)
{
    Ruvud::gStartURL = Web::addressOf(command);
    QWidget* browser = BrowserLoader::load();
    BrowserLoader::showModeless(browser);
}

} // namespace

namespace Web {

void imglotto649_Click()
{
    openLink("imglotto649_Click");
}
void imgpick3_Click()
{
    openLink("imgpick3_Click");
}
void imgontario49_Click()
{
    openLink("imgontario49_Click");
}
void imgsuper7_Click()
{
    openLink("imgsuper7_Click");
}
void imglottario_Click()
{
    openLink("imglottario_Click");
}
void mnuInternetResult_Click()
{
    openLink("mnuInternetResult_Click");
}
void mnuFileInternetEverWon_Click()
{
    openLink("mnuFileInternetEverWon_Click");
}
void mnuFileInternetAnalysis_Click()
{
    openLink("mnuFileInternetAnalysis_Click");
}
void mnuFileInternetZodiac_Click()
{
    openLink("mnuFileInternetZodiac_Click");
}
void mnuFileCndInfo_Click()
{
    openLink("mnuFileCndInfo_Click");
}

void attach(QWidget& window)
{
    const auto logo = [&window](const char* name, void (*command)()) {
        if (auto* picture = window.findChild<PictureLabel*>(QLatin1String(name)))
            QObject::connect(
                picture, &PictureLabel::clicked, picture, [command] { Failure::guard(command); });
    };
    const auto item = [&window](const char* name, void (*command)()) {
        if (auto* action = window.findChild<QAction*>(QLatin1String(name)))
            QObject::connect(
                action, &QAction::triggered, action, [command] { Failure::guard(command); });
    };
    logo("imglotto649", imglotto649_Click);
    logo("imgpick3", imgpick3_Click);
    logo("imgontario49", imgontario49_Click);
    logo("imgsuper7", imgsuper7_Click);
    logo("imglottario", imglottario_Click);
    item("mnuInternetResult", mnuInternetResult_Click);
    item("mnuFileInternetEverWon", mnuFileInternetEverWon_Click);
    item("mnuFileInternetAnalysis", mnuFileInternetAnalysis_Click);
    item("mnuFileInternetZodiac", mnuFileInternetZodiac_Click);
    item("mnuFileCndInfo", mnuFileCndInfo_Click);
}

} // namespace Web
