/*
 * Builds the web address behind a link id. A row names a site rather than a host, so the host is
 * looked up afresh on each addressOf() call, and a test's override works even after the table is
 * built. The same rows carry the command and trigger that connect a link to the main window.
 */
#include "linktable.h"

#include "linkcommands.h"
#include "platform/product.h"

#include <array>

namespace {

// Indexed by the numeric value of Site, so a fifth site needs a larger array. An empty entry means
// the built-in host.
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
    // Row order must match LinkId, because link() uses the id as an index: Super7 has the value 3
    // and must stay the fourth row.
    static const QList<Link> table {
        { LinkId::Ruvud649, imglotto649_Click, GameId { 1 }, Site::Results, "/ruvud649.html" },
        { LinkId::Pick3, imgpick3_Click, GameId { 2 }, Site::Results, "/ontpick3.html" },
        { LinkId::Ontario49, imgontario49_Click, GameId { 3 }, Site::Results, "/ontario49.html" },
        { LinkId::Super7, imgsuper7_Click, GameId { 4 }, Site::Results, "/super7.html" },
        { LinkId::Lottario, imglottario_Click, GameId { 5 }, Site::Results, "/lottario.html" },
        { LinkId::InternetResult, mnuInternetResult_Click, MainMenu::InternetResult, Site::Results,
            "" },
        { LinkId::InternetEverWon, mnuFileInternetEverWon_Click, MainMenu::InternetEverWon,
            Site::Statistics, "/everwon.html-ssi" },
        { LinkId::InternetAnalysis, mnuFileInternetAnalysis_Click, MainMenu::InternetAnalysis,
            Site::Statistics, "/stat_analysis.html-ssi" },
        { LinkId::InternetZodiac, mnuFileInternetZodiac_Click, MainMenu::InternetZodiac,
            Site::Zodiac, "/zodiac.htm" },
        { LinkId::CndInfo, mnuFileCndInfo_Click, MainMenu::CndInfo, Site::LotteryInfo, "" },
    };
    return table;
}

QString addressOf(const Link& link)
{
    // Nothing is put between host and path, so a path that isn't empty must bring its own leading
    // slash, as "/zodiac.htm" does.
    return QStringLiteral("http://") + hostOf(link.site) + QString::fromLatin1(link.path);
}

const Link& link(LinkId id)
{
    return linkTable().at(static_cast<qsizetype>(id));
}

QString addressOf(LinkId id)
{
    return addressOf(link(id));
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
