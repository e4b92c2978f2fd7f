#pragma once
// The unified menu: the tab bar over the inventory (skins), gem shop and quests-and-chests views,
// with the top row of counters in place of the right column and the world paused at 1e-7 while
// it is open. It also keeps the tab alerts and the inventory button's alert.

#include "game/ui/hud/MenuButtonType.h"

class CanvasManager;
class MenuButton;

class UnifiedMenu {
public:
    static constexpr float kTimeScale = 1e-7f;

    explicit UnifiedMenu(CanvasManager& canvas) : canvas_(canvas) {}

    // The inventory button: a waiting level-up reward opens first; then the menu opens on the
    // skin tab of the player in use (the ship's at sea, the hero's elsewhere).
    void OnOpenInventoryButton();
    // Opens the menu on the inventory view without choosing a tab.
    void OpenInventoryView();
    // Closes the menu back to the HUD and restores the global time scale.
    void Close();

    // Lights the first tab of that type and the inventory button.
    void ThereIsAnAlert(MenuButtonType btnType);
    // Clears the inventory button's alert; the tabs keep theirs.
    void NoAlert();
    // Scene start: every tab alert rebuilt from the chest inventory.
    void ScanAlertsAtStart();

private:
    // The menu opens in two halves, between which the inventory button picks its tab: the
    // menu's view and cover, then the tab bar and the pause.
    void ShowViews();
    void StartTabBar();
    // Menu open: a finished chest lights the Chests tab.
    void ScanAlertsOnMenuOpen();
    MenuButton* FirstTab(MenuButtonType type) const;

    CanvasManager& canvas_;
};
