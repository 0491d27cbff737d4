#include "linktable.h"

#include "linkcommands.h"
#include "platform/product.h"

#include <array>
#include <cstring>

namespace {

std::array<QString, 4> g_hostOverride;

QString builtInHost(Web::Site site)
{
    switch (site) {
    case Web::Site::Results:
        return Product::resultsSiteHost();
    case Web::Site::Statistics:
        return Product::statisticsSiteHost();
    case Web::Site::Zodiac:
        return Product::zodiacSiteHost();
    case Web::Site::LotteryInfo:
        return Product::lotteryInfoSiteHost();
    }
    return {};
}

} // namespace

namespace Web {

QString hostOf(Site site)
{
    const QString& custom = g_hostOverride[static_cast<std::size_t>(site)];
    return custom.isEmpty() ? builtInHost(site) : custom;
}

QString ResultsSiteHost()
{
    return hostOf(Site::Results);
}

const QList<Link>& linkTable()
{
    static const QList<Link> table {
        { "imglotto649_Click", imglotto649_Click, "imglotto649", Site::Results, "/ruvud649.html" },
        { "imgpick3_Click", imgpick3_Click, "imgpick3", Site::Results, "/ontpick3.html" },
        { "imgontario49_Click", imgontario49_Click, "imgontario49", Site::Results,
            "/ontario49.html" },
        { "imgsuper7_Click", imgsuper7_Click, "imgsuper7", Site::Results, "/super7.html" },
        { "imglottario_Click", imglottario_Click, "imglottario", Site::Results, "/lottario.html" },
        { "mnuInternetResult_Click", mnuInternetResult_Click, "mnuInternetResult", Site::Results,
            "" },
        { "mnuFileInternetEverWon_Click", mnuFileInternetEverWon_Click, "mnuFileInternetEverWon",
            Site::Statistics, "/everwon.html-ssi" },
        { "mnuFileInternetAnalysis_Click", mnuFileInternetAnalysis_Click, "mnuFileInternetAnalysis",
            Site::Statistics, "/stat_analysis.html-ssi" },
        { "mnuFileInternetZodiac_Click", mnuFileInternetZodiac_Click, "mnuFileInternetZodiac",
            Site::Zodiac, "/zodiac.htm" },
        { "mnuFileCndInfo_Click", mnuFileCndInfo_Click, "mnuFileCndInfo", Site::LotteryInfo, "" },
    };
    return table;
}

QString addressOf(const Link& link)
{
    return QStringLiteral("http://") + hostOf(link.site) + QString::fromLatin1(link.path);
}

const Link* linkOf(void (*command)())
{
    for (const Link& link : linkTable()) {
        if (link.run == command)
            return &link;
    }
    return nullptr;
}

QString addressOf(const char* command)
{
    for (const Link& link : linkTable()) {
        if (std::strcmp(link.command, command) == 0)
            return addressOf(link);
    }
    return {};
}

namespace Testing {

void setSiteHost(Site site, const QString& host)
{
    g_hostOverride[static_cast<std::size_t>(site)] = host;
}

void resetSiteHosts()
{
    for (QString& host : g_hostOverride)
        host.clear();
}

} // namespace Testing

} // namespace Web
