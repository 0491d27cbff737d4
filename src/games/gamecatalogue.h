#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A game by number: 1 Ruvud 649, 2 Pick 3, 3 Ontario 49, 4 Super 7,
// 5 Lottario, 6 Custom. 0 is the game menu panel, which is no game.
// The id is also the index of the game's panel and of its buttons.
using GameId = std::int16_t;

// A rectangle on a window, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a game shows on the main window: its picture on the game menu and the
// controls of its panel. Lengths in twips; names and texts as designed. Custom
// has no logo link, result label, Rules button or number frame: those fields
// are empty for it.
struct GameLayout {
    std::string_view artwork; // the picture's file among the program's artwork
    // The artwork's own size in pixels; 0 by 0: stretched to fill its picture.
    int artworkWidthPx = 0;
    int artworkHeightPx = 0;
    TwipsRect menuPicture; // imgpic_<id - 1> on the game menu
    std::string_view menuTooltip;
    std::string_view logoName; // the picture at the top of the game's panel
    TwipsRect logo;
    std::string_view logoTooltip;
    std::string_view resultLabel; // the label beside the logo
    std::string_view resultCaption;
    int rulesTop = 0;
    int frameLeft = 0; // the number frame (its top, width and the first label's left)
    int frameTop = 0;
    int frameWidth = 0;
    int firstNumberLeft = 0;
    int statusLeft = 0; // the luck status label
    int statusTop = 0;
};

struct GameInfo {
    GameId id;
    std::string_view name;
    std::int16_t count; // numbers per draw (K); 0 for Custom
    std::int16_t lowest; // meaningless for Custom
    std::int16_t highest; // meaningless for Custom
    bool allDifferent; // the K numbers of one draw are pairwise different
    std::string_view numberLabels; // control array showing the numbers; empty for Custom
    std::string_view numberFrame; // frame holding the number labels; empty for Custom
    std::string_view frameCaption;
    // Index into lblZelvoStatus and into cmdAddZelvo: a panel's status label
    // and its Add/Remove Zelvo button share it.
    std::int16_t statusLabelIndex;
    GameLayout layout;

    constexpr int poolSize() const { return count == 0 ? 0 : highest - lowest + 1; }
    // Custom draws nothing (yet).
    constexpr bool drawsNumbers() const { return count > 0; }
};

inline constexpr std::array<GameInfo, 6> GameCatalogue { {
    { 1, "Ruvud 649", 6, 1, 49, true, "lbl649", "fraRuvud649",
        "The generated numbers will appear in here: 6 numbers from 1-49", 1,
        { .artwork = "logo_ruvud649.svg",
            .artworkWidthPx = 96,
            .artworkHeightPx = 76,
            .menuPicture = { 960, 960, 1440, 1140 },
            .menuTooltip = "Select this to generate numbers for Ruvud 649",
            .logoName = "imglotto649",
            .logo = { 120, 240, 1440, 1140 },
            .logoTooltip = "Click here to see the latest lotto results for RUVUD 649",
            .resultLabel = "Label7",
            .resultCaption = "<--- Click here to check the results for the RUVUD 649 Lottery",
            .rulesTop = 1440,
            .frameLeft = 2040,
            .frameTop = 960,
            .frameWidth = 5055,
            .firstNumberLeft = 600,
            .statusLeft = 1890,
            .statusTop = 2280 } },
    { 2, "Pick 3", 3, 0, 9, false, "lblpick3", "fraPick3",
        "The generated numbers will appear in here: 3 numbers from 0-9", 2,
        { .artwork = "logo_pick3.svg",
            .artworkWidthPx = 100,
            .artworkHeightPx = 69,
            .menuPicture = { 2760, 1080, 1500, 1035 },
            .menuTooltip = "Select this to generate numbers for Pick 3",
            .logoName = "imgpick3",
            .logo = { 120, 240, 1500, 1035 },
            .logoTooltip = "Click here to see the latest lotto results for PICK 3",
            .resultLabel = "Label6",
            .resultCaption = "<--- Click here to check the results for the Pick 3 Lottery",
            .rulesTop = 1320,
            .frameLeft = 2040,
            .frameTop = 960,
            .frameWidth = 5055,
            .firstNumberLeft = 1560,
            .statusLeft = 1890,
            .statusTop = 2400 } },
    { 3, "Ontario 49", 6, 1, 49, true, "lblontario49", "fraontario49",
        "The generated numbers will appear in here: 6 numbers from 1-49", 3,
        { .artwork = "logo_ontario49.svg",
            .artworkWidthPx = 100,
            .artworkHeightPx = 79,
            .menuPicture = { 4560, 960, 1500, 1185 },
            .menuTooltip = "Select this to generate numbers for ONTARIO 49",
            .logoName = "imgontario49",
            .logo = { 120, 240, 1500, 1185 },
            .logoTooltip = "Click here to see the latest lotto results for ONTARIO 49",
            .resultLabel = "Label5",
            .resultCaption = "<--- Click here to check the results for the ONTARIO 49 Lottery",
            .rulesTop = 1560,
            .frameLeft = 2280,
            .frameTop = 1080,
            .frameWidth = 4935,
            .firstNumberLeft = 480,
            .statusLeft = 1890,
            .statusTop = 2400 } },
    { 4, "Super 7", 7, 1, 47, true, "lblsuper7", "fraSuper7",
        "The generated numbers will appear in here: 7 numbers from 1-47", 4,
        { .artwork = "logo_super7.svg",
            .artworkWidthPx = 100,
            .artworkHeightPx = 41,
            .menuPicture = { 840, 2640, 1500, 615 },
            .menuTooltip = "Select this to generate numbers for RUVUD SUPER 7",
            .logoName = "imgsuper7",
            .logo = { 120, 240, 1500, 615 },
            .logoTooltip = "Click here to see the latest lotto results for RUVUD SUPER 7",
            .resultLabel = "Label4",
            .resultCaption = "<--- Click here to check the results for the Super 7 Lottery",
            .rulesTop = 960,
            .frameLeft = 1800,
            .frameTop = 1200,
            .frameWidth = 5295,
            .firstNumberLeft = 240,
            .statusLeft = 1800,
            .statusTop = 2520 } },
    { 5, "Lottario", 6, 1, 45, true, "lbllottario", "fraLottario",
        "The generated numbers will appear in here: 6 numbers from 1-45", 5,
        { .artwork = "logo_lottario.svg",
            .artworkWidthPx = 100,
            .artworkHeightPx = 42,
            .menuPicture = { 2880, 2640, 1500, 630 },
            .menuTooltip = "Select this to generate numbers for LOTTARIO",
            .logoName = "imglottario",
            .logo = { 120, 240, 1500, 630 },
            .logoTooltip = "Click here to see the latest lotto results for LOTTARIO",
            .resultLabel = "Label3",
            .resultCaption = "<--- Click here to check the results for the LOTTARIO Lottery.",
            .rulesTop = 960,
            .frameLeft = 1920,
            .frameTop = 1080,
            .frameWidth = 4935,
            .firstNumberLeft = 480,
            .statusLeft = 1890,
            .statusTop = 2400 } },
    { 6, "Custom", 0, 0, 0, false, "", "", "", 0,
        { .artwork = "custom.svg",
            .artworkWidthPx = 0,
            .artworkHeightPx = 0,
            .menuPicture = { 5640, 2520, 720, 600 },
            .menuTooltip = "Select this to generate numbers for another lotto system not "
                           "included here.",
            .logoName = "imgcustom_6",
            .logo = { 360, 240, 720, 600 },
            .logoTooltip = "",
            .resultLabel = "",
            .resultCaption = "",
            .rulesTop = 0,
            .frameLeft = 0,
            .frameTop = 0,
            .frameWidth = 0,
            .firstNumberLeft = 0,
            .statusLeft = 1770,
            .statusTop = 2400 } },
} };

// The record of a game, or nullptr for any id that names no game (0 included).
constexpr const GameInfo* findGame(GameId id)
{
    for (const GameInfo& game : GameCatalogue) {
        if (game.id == id)
            return &game;
    }
    return nullptr;
}

// The one game that draws no numbers.
constexpr const GameInfo& customGame()
{
    for (const GameInfo& game : GameCatalogue) {
        if (!game.drawsNumbers())
            return game;
    }
    return GameCatalogue.back(); // not reached: the catalogue holds Custom
}

// The largest pool any game needs.
inline constexpr int MaxPoolSize = [] {
    int largest = 0;
    for (const GameInfo& game : GameCatalogue)
        largest = game.poolSize() > largest ? game.poolSize() : largest;
    return largest;
}();
