#pragma once

#include "games/gamecatalogue.h"
#include "shell/mainwindowcontrols.h"

#include <QList>
#include <QString>
#include <variant>

// The web addresses the program points to. The four host names are fixed when
// the program is built; each address is "http://", the host and the path.
namespace Web {

QString ResultsSiteHost();

enum class Site { Results, Statistics, Zodiac, LotteryInfo };

// The ten links, in the order of the game panels and then of the submenu.
enum class LinkId {
    Ruvud649,
    Pick3,
    Ontario49,
    Super7,
    Lottario,
    InternetResult,
    InternetEverWon,
    InternetAnalysis,
    InternetZodiac,
    CndInfo,
};

// What runs a link: the logo on a game's panel, or a menu item.
using LinkTrigger = std::variant<GameId, MainMenu>;

struct Link {
    LinkId id;
    void (*run)(); // the link command itself
    LinkTrigger trigger;
    Site site;
    const char* path; // empty: the address ends right after the host
};

// The ten links, in the order of LinkId.
const QList<Link>& linkTable();

const Link& link(LinkId id);

QString hostOf(Site site);

// "http://" + host + path, with no slash when the path is empty.
QString addressOf(const Link& link);
QString addressOf(LinkId id);

namespace Testing {

// Replaces the built-in host names for a test (e.g. with a loopback server's
// "127.0.0.1:port"); an empty text restores the built-in one.
void setSiteHost(Site site, const QString& host);
void resetSiteHosts();

} // namespace Testing

} // namespace Web
