#pragma once

#include "games/gamecatalogue.h"
#include "platform/twips.h"

#include <array>
#include <cstdint>
#include <string_view>

// Where each game shows on the main window: its picture on the game menu and
// the controls of its panel. Lengths in twips; names and texts as designed.
// A game's artwork is drawn at the size of its pictures (the menu picture and
// the panel's logo are the same size). Custom has no result label, Rules
// button or number frame: those fields are empty for it, and its logo is no
// link.
struct GameLayout {
    GameId game;
    std::string_view artwork; // the picture's file among the program's artwork
    Twips::Rect menuPicture; // imgpic_<game - 1> on the game menu
    std::string_view menuTooltip;
    std::string_view logoName; // the picture at the top of the game's panel
    Twips::Rect logo;
    std::string_view logoTooltip {};
    std::string_view resultLabel {}; // the label beside the logo
    std::string_view resultCaption {};
    int rulesTop = 0;
    std::string_view numberLabels {}; // control array showing the numbers
    std::string_view numberFrame {}; // frame holding the number labels
    std::string_view frameCaption {};
    int frameLeft = 0; // the number frame (its top, width and the first label's left)
    int frameTop = 0;
    int frameWidth = 0;
    int firstNumberLeft = 0;
    // Index into lblZelvoStatus and into cmdAddZelvo: a panel's status label
    // and its Add/Remove Zelvo button share it.
    std::int16_t statusIndex = 0;
    int statusLeft = 0; // the luck status label
    int statusTop = 0;

    constexpr bool hasNumbers() const { return !numberLabels.empty(); }
};

// One record per game of the catalogue, in its order.
inline constexpr std::array<GameLayout, GameCatalogue.size()> GameLayouts { {
    { .game = 1,
        .artwork = "logo_ruvud649.svg",
        .menuPicture = { 960, 960, 1440, 1140 },
        .menuTooltip = "Select this to generate numbers for Ruvud 649",
        .logoName = "imglotto649",
        .logo = { 120, 240, 1440, 1140 },
        .logoTooltip = "Click here to see the latest lotto results for RUVUD 649",
        .resultLabel = "Label7",
        .resultCaption = "<--- Click here to check the results for the RUVUD 649 Lottery",
        .rulesTop = 1440,
        .numberLabels = "lbl649",
        .numberFrame = "fraRuvud649",
        .frameCaption = "The generated numbers will appear in here: 6 numbers from 1-49",
        .frameLeft = 2040,
        .frameTop = 960,
        .frameWidth = 5055,
        .firstNumberLeft = 600,
        .statusIndex = 1,
        .statusLeft = 1890,
        .statusTop = 2280 },
    { .game = 2,
        .artwork = "logo_pick3.svg",
        .menuPicture = { 2760, 1080, 1500, 1035 },
        .menuTooltip = "Select this to generate numbers for Pick 3",
        .logoName = "imgpick3",
        .logo = { 120, 240, 1500, 1035 },
        .logoTooltip = "Click here to see the latest lotto results for PICK 3",
        .resultLabel = "Label6",
        .resultCaption = "<--- Click here to check the results for the Pick 3 Lottery",
        .rulesTop = 1320,
        .numberLabels = "lblpick3",
        .numberFrame = "fraPick3",
        .frameCaption = "The generated numbers will appear in here: 3 numbers from 0-9",
        .frameLeft = 2040,
        .frameTop = 960,
        .frameWidth = 5055,
        .firstNumberLeft = 1560,
        .statusIndex = 2,
        .statusLeft = 1890,
        .statusTop = 2400 },
    { .game = 3,
        .artwork = "logo_ontario49.svg",
        .menuPicture = { 4560, 960, 1500, 1185 },
        .menuTooltip = "Select this to generate numbers for ONTARIO 49",
        .logoName = "imgontario49",
        .logo = { 120, 240, 1500, 1185 },
        .logoTooltip = "Click here to see the latest lotto results for ONTARIO 49",
        .resultLabel = "Label5",
        .resultCaption = "<--- Click here to check the results for the ONTARIO 49 Lottery",
        .rulesTop = 1560,
        .numberLabels = "lblontario49",
        .numberFrame = "fraontario49",
        .frameCaption = "The generated numbers will appear in here: 6 numbers from 1-49",
        .frameLeft = 2280,
        .frameTop = 1080,
        .frameWidth = 4935,
        .firstNumberLeft = 480,
        .statusIndex = 3,
        .statusLeft = 1890,
        .statusTop = 2400 },
    { .game = 4,
        .artwork = "logo_super7.svg",
        .menuPicture = { 840, 2640, 1500, 615 },
        .menuTooltip = "Select this to generate numbers for RUVUD SUPER 7",
        .logoName = "imgsuper7",
        .logo = { 120, 240, 1500, 615 },
        .logoTooltip = "Click here to see the latest lotto results for RUVUD SUPER 7",
        .resultLabel = "Label4",
        .resultCaption = "<--- Click here to check the results for the Super 7 Lottery",
        .rulesTop = 960,
        .numberLabels = "lblsuper7",
        .numberFrame = "fraSuper7",
        .frameCaption = "The generated numbers will appear in here: 7 numbers from 1-47",
        .frameLeft = 1800,
        .frameTop = 1200,
        .frameWidth = 5295,
        .firstNumberLeft = 240,
        .statusIndex = 4,
        .statusLeft = 1800,
        .statusTop = 2520 },
    { .game = 5,
        .artwork = "logo_lottario.svg",
        .menuPicture = { 2880, 2640, 1500, 630 },
        .menuTooltip = "Select this to generate numbers for LOTTARIO",
        .logoName = "imglottario",
        .logo = { 120, 240, 1500, 630 },
        .logoTooltip = "Click here to see the latest lotto results for LOTTARIO",
        .resultLabel = "Label3",
        .resultCaption = "<--- Click here to check the results for the LOTTARIO Lottery.",
        .rulesTop = 960,
        .numberLabels = "lbllottario",
        .numberFrame = "fraLottario",
        .frameCaption = "The generated numbers will appear in here: 6 numbers from 1-45",
        .frameLeft = 1920,
        .frameTop = 1080,
        .frameWidth = 4935,
        .firstNumberLeft = 480,
        .statusIndex = 5,
        .statusLeft = 1890,
        .statusTop = 2400 },
    { .game = 6,
        .artwork = "custom.svg",
        .menuPicture = { 5640, 2520, 720, 600 },
        .menuTooltip = "Select this to generate numbers for another lotto system not "
                       "included here.",
        .logoName = "imgcustom_6",
        .logo = { 360, 240, 720, 600 },
        .statusIndex = 0,
        .statusLeft = 1770,
        .statusTop = 2400 },
} };

// The layout of a game of the catalogue (the id must name one).
constexpr const GameLayout& layoutOf(GameId game)
{
    for (const GameLayout& layout : GameLayouts) {
        if (layout.game == game)
            return layout;
    }
    return GameLayouts.front(); // not reached for a game of the catalogue
}

static_assert(
    [] {
        for (std::size_t i = 0; i < GameLayouts.size(); ++i) {
            const GameLayout& layout = GameLayouts[i];
            if (layout.game != GameCatalogue[i].id
                || layout.hasNumbers() != GameCatalogue[i].drawsNumbers())
                return false;
        }
        return true;
    }(),
    "a layout for each game, in the catalogue's order, with numbers where the game draws them");
