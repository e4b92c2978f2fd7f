/*
 * Opens and closes the tabbed menu and keeps its alert marks. Opening runs ShowViews and then
 * StartTabBar, with the tab chosen in between when the inventory button was used; Close undoes
 * both. The state lives in the canvas's widgets and its isUnifiedMenuOpen flag, not in this class.
 * Alerts are rebuilt at scene start and added to at each opening.
 */
#include "game/ui/canvas/UnifiedMenu.h"

#include "game/core/profile/PlayerProfile.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/progression/ChestManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"
#include "game/ui/hud/MenuButton.h"
#include "game/ui/hud/XPCanvas.h"

void UnifiedMenu::OnOpenInventoryButton() {
    if (XPCanvas* xp = XPCanvas::Instance()) {
        if (xp->thereIsLevelUpRewardToBeRedeemed) xp->LevelUpPanel();
    }
    // Before the tab is pressed, so that the tab's own view change has the last word over the
    // inventory view enabled here.
    ShowViews();
    const bool atSea = ui::ActiveArea() == Area::OpenSeaWater;
    // Without a matching tab the menu still opens, on the inventory view.
    if (MenuButton* tab = FirstTab(atSea ? MenuButtonType::Weapons : MenuButtonType::Player)) tab->OnButtonClicked();
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        if (atSea) canvas_.SelectSkin(profile->player.activeShipSkin, PlayerControllerType::Boat);
        else canvas_.SelectSkin(profile->player.activeHumanSkin, PlayerControllerType::Human);
    }
    StartTabBar();
}

void UnifiedMenu::OpenInventoryView() {
    ShowViews();
    StartTabBar();
}

// Close reverses each switch made here, so a step added in one needs its counterpart in the other.
void UnifiedMenu::ShowViews() {
    canvas_.EnableViewCanvasGroup(ViewIndex::Inventory, false, true);
    if (PlayerControllerBase* player = ui::ActivePlayer()) player->isControllable = false;
    ui::Fade(canvas_.inventoryHideGameViewCg, 1.0f, 0.2);
    ui::ShowObjectOf(canvas_.settingsButtonInventoryView, true);
    ui::ShowObjectOf(canvas_.settingsButtonOnGameplayView, false);
    ui::Fade(canvas_.currencyUpCg, 1.0f, 0.2);
    ui::Fade(canvas_.currencyRightCg, 0.0f, 0.2);
    if (XPCanvas* xp = XPCanvas::Instance()) ui::Fade(xp->xpSliderCg, 0.0f, 0.2);
    ui::SetLive(canvas_.bottomMenuCg, true);
}

void UnifiedMenu::StartTabBar() {
    // Catches a chest that finished after the scan at scene start.
    ScanAlertsOnMenuOpen();
    ui::Fade(canvas_.bottomMenuCg, 1.0f, 0.2);
    // Nearly stops the world but not the menu: the fades run on unscaled time.
    engine::Time::SetTimeScale(kTimeScale);
    canvas_.isUnifiedMenuOpen = true;
}

// The counterpart of ShowViews and StartTabBar together: pace, control, counters and settings
// buttons go back to their gameplay state, and the HUD view is enabled last.
void UnifiedMenu::Close() {
    ui::Fade(canvas_.bottomMenuCg, 0.0f, 0.5);
    ui::RestoreGlobalTimeScale();
    canvas_.isUnifiedMenuOpen = false;
    if (XPCanvas* xp = XPCanvas::Instance()) ui::Fade(xp->xpSliderCg, 1.0f, 0.2);
    // Cuts touches at once, while the bar is still fading for half a second.
    ui::SetLive(canvas_.bottomMenuCg, false);
    ui::Fade(canvas_.inventoryHideGameViewCg, 0.0f, 0.2);
    ui::ShowObjectOf(canvas_.settingsButtonInventoryView, false);
    ui::ShowObjectOf(canvas_.settingsButtonOnGameplayView, true);
    ui::Fade(canvas_.currencyUpCg, 0.0f, 0.5);
    ui::Fade(canvas_.currencyRightCg, 1.0f, 0.5);
    if (PlayerControllerBase* player = ui::ActivePlayer()) player->isControllable = true;
    canvas_.EnableViewCanvasGroup(ViewIndex::Gameplay, false, true);
}

MenuButton* UnifiedMenu::FirstTab(MenuButtonType type) const {
    for (const engine::Ref<MenuButton>& ref : canvas_.menuButtons) {
        // Skips empty references, and with several tabs of one type the earliest in menuButtons
        // wins; callers must handle null.
        if (MenuButton* tab = ref.get(); tab != nullptr && tab->mbType == type) return tab;
    }
    return nullptr;
}

void UnifiedMenu::ThereIsAnAlert(MenuButtonType btnType) {
    // The inventory button is lit even if no tab of that type exists.
    if (MenuButton* tab = FirstTab(btnType)) tab->Alert(true);
    ui::Show(canvas_.notificationObjectOnInventoryButton, true);
}

void UnifiedMenu::NoAlert() { ui::Show(canvas_.notificationObjectOnInventoryButton, false); }

void UnifiedMenu::ScanAlertsAtStart() {
    for (const engine::Ref<MenuButton>& ref : canvas_.menuButtons) {
        // Clears the tabs first, so marks left in the scene's content do not survive; without a
        // chest manager they simply stay dark.
        if (MenuButton* tab = ref.get()) tab->Alert(false);
    }
    // The Quests tab is lit by the achievements once they exist.
    const ChestManager* chests = ChestManager::Instance();
    if (chests == nullptr) return;
    // Chests held count from the profile loaded with the scene: the page (which keeps
    // inventoryCount) has not opened yet.
    if (chests->inventoryCount > 0 || chests->HeldChestCount() > 0) {
        if (MenuButton* tab = FirstTab(MenuButtonType::Chests)) tab->Alert(true);
        ThereIsAnAlert(MenuButtonType::Chests);
    }
    // Separate from the count above, so a finished active chest raises the alert even when no
    // other chest is held.
    if (chests->activeChest.IsActive() && chests->activeChest.isCompleted) {
        if (MenuButton* tab = FirstTab(MenuButtonType::Chests)) tab->Alert(true);
        ThereIsAnAlert(MenuButtonType::Chests);
    }
}

// Only adds an alert and never clears one, so marks from the start of the scene stay as they are.
void UnifiedMenu::ScanAlertsOnMenuOpen() {
    const ChestManager* chests = ChestManager::Instance();
    if (chests != nullptr && chests->activeChest.IsActive() && chests->activeChest.isCompleted)
        ThereIsAnAlert(MenuButtonType::Chests);
}
