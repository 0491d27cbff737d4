#pragma once

#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class ClickableLabel;

// The controls of one game's panel on the main window, for the features that
// attach their commands to them. Custom has no result label, Rules button or
// number labels: those are null or empty on its panel.
struct GamePanel {
    QFrame* frame = nullptr; // fraMenu_<game>
    ClickableLabel* logo = nullptr; // the game's picture at the top
    QLabel* result = nullptr; // the label pointing at the logo
    QAbstractButton* back = nullptr;
    QAbstractButton* rules = nullptr;
    QAbstractButton* zelvo = nullptr; // Add/Remove Zelvo
    QAbstractButton* generate = nullptr;
    QAbstractButton* clear = nullptr;
    QLabel* status = nullptr; // says that the luck text is present
    std::vector<QLabel*> numbers; // the drawn numbers, in order
};

// The items of the main window's menus.
enum class MainMenu {
    // File > Internet
    InternetResult,
    InternetEverWon,
    InternetAnalysis,
    InternetZodiac,
    CndInfo,
    // File
    FileZelvo,
    FilePrint,
    FileExit,
    // About
    AboutHelp,
    AboutAbout,
};

inline constexpr int MainMenuItemCount = static_cast<int>(MainMenu::AboutAbout) + 1;
