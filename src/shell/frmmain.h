#pragma once

#include "games/gamecatalogue.h"
#include "mainwindowcontrols.h"

#include <QMainWindow>
#include <QPointF>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class QAbstractButton;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class ClickableLabel;
struct GameLayout;

// The main window: seven panels stacked on one spot, the game menu (panel 0)
// and the game panels 1 to 6, of which exactly one is visible.
class frmmain : public QMainWindow
{
    Q_OBJECT

public:
    // The game menu and one panel per game.
    static constexpr int PanelCount = static_cast<int>(GameCatalogue.size()) + 1;

    explicit frmmain(QWidget* parent = nullptr);

    // The dark-green area below the menu bar.
    QWidget* clientArea() const { return m_client; }
    QFrame* fraMenu(int index) const { return m_panels.at(index); }
    // The controls of a game's panel (the id must name a game).
    const GamePanel& panel(GameId game) const { return m_gamePanels.at(game - 1); }
    QAction* menuItem(MainMenu item) const { return m_menuItems.at(static_cast<int>(item)); }
    int visiblePanel() const;

    // The load step: centres the panels in the client area and the title in
    // panel 0; clears the luck flag.
    void Form_Load();

    // The load step's arithmetic: half of a size in twips (rounded to a whole
    // number, halves to even, then halved with the remainder dropped).
    static std::int32_t halfOf(float twips);
    static std::int32_t centredOffset(float outer, float inner);

    void HighlightPicture(std::int16_t Index);
    void imgpic_Click(std::int16_t Index);
    void Label1_Click();
    void cmdback_Click(std::int16_t Index);
    void Form_KeyDown(int KeyCode, int Shift);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellReadersShown(QWidget* panel);
    void createMenus();
    void createMenuPanel();
    void addMenuItem(QMenu* menu, MainMenu item, const char* objectName, std::string_view caption);
    void createGamePanel(const GameInfo& game, const GameLayout& layout);
    void createCustomPanel(const GameInfo& game, const GameLayout& layout);
    ClickableLabel* createLogo(QFrame* panel, const GameLayout& layout);
    // The buttons along a panel's foot: Add/Remove Zelvo, Generate, Clear.
    void createCommandButtons(GamePanel& controls, const GameLayout& layout);
    void createNumberFrame(GamePanel& controls, const GameInfo& info, const GameLayout& layout);
    QLabel* createStatusLabel(QFrame* panel, const GameLayout& layout);
    QAbstractButton* createBackButton(QFrame* panel, std::int16_t index);
    QAbstractButton* createButton(QFrame* panel, const QString& array, std::int16_t index,
        const QString& caption, int left, int top, int width, int height, bool bold,
        const QString& tooltip);
    void followFocus(QAbstractButton* button);
    QAbstractButton* shownAddZelvoButton() const;
    bool pointerAt(const QPointF& at);
    void pointerMovedOverWindow(const QMouseEvent* move);
    void focusFirstButton(int panel);
    void centreOnScreen();
    void fitScreen(const class QScreen* screen);

    QWidget* m_client = nullptr;
    std::array<QFrame*, PanelCount> m_panels {};
    std::array<ClickableLabel*, GameCatalogue.size()> m_pictures {};
    std::array<GamePanel, GameCatalogue.size()> m_gamePanels {}; // by game, from 1
    std::array<QAction*, MainMenuItemCount> m_menuItems {};
    QLabel* m_title = nullptr;
    bool m_placed = false;
    // The picture of the game last chosen, which has the focus when the menu
    // shows again.
    std::int16_t m_lastPicture = 0;
    // Whether the picture frame last moved with the keyboard focus (or with
    // the mouse).
    bool m_frameFollowsKeys = false;
    // Where the pointer was at the last mouse event the window saw.
    std::optional<QPointF> m_lastPointer;
};
