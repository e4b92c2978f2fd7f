/*
 * Turns a click on a menu tab into three effects: the tab bar's lights, the main canvas's view and
 * the state of the chest page. Start binds the click to OnButtonClicked, which works through them
 * in that order. Alert is separate and touches only the tab's marker.
 */
#include "game/ui/hud/MenuButton.h"

#include "engine/core/Precondition.h"
#include "game/progression/ChestManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/canvas/UiCalls.h"

namespace {

// The view a tab shows.
ViewIndex ViewOf(MenuButtonType type) {
    // Five tabs share three views: Quests and Chests have one in common, as do Player and Weapons.
    // A value outside the enum falls through to Inventory.
    switch (type) {
        case MenuButtonType::Gems: return ViewIndex::GemShop;
        case MenuButtonType::Quests:
        case MenuButtonType::Chests: return ViewIndex::QuestsAndChests;
        case MenuButtonType::Player:
        case MenuButtonType::Weapons: return ViewIndex::Inventory;
    }
    return ViewIndex::Inventory;
}

}  // namespace

void MenuButton::Start() {
    if (!b) b = GetComponent<engine::Button>();
    engine::Button* button = b.get();
    if (button == nullptr) return;
    // Clearing first keeps a click from running the handler twice if Start runs again; listeners
    // added earlier by other code go too.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnButtonClicked(); });
}

void MenuButton::OnButtonClicked() {
    CanvasManager* canvas = CanvasManager::Instance();
    ENSURE_OR_RETURN(canvas, "MenuButton: no CanvasManager in the scene");
    // Every listed tab is unlit before this one is lit. In the other order, the loop would switch
    // this tab off again.
    for (const engine::Ref<MenuButton>& ref : canvas->menuButtons) {
        if (MenuButton* tab = ref.get()) {
            ui::Show(tab->off, true);
            ui::Show(tab->on, false);
        }
    }
    ui::Show(off, false);
    ui::Show(on, true);
    canvas->EnableViewCanvasGroup(ViewOf(mbType), false, true);
    // The chest page: the Chests tab opens it; the Player tab closes it and keeps a chest on the
    // wheel; the other tabs close it and, after a spin, consume the chest.
    ChestManager* chests = ChestManager::Instance();
    // The view has already changed by now, so a scene without a ChestManager still has working
    // tabs.
    if (chests == nullptr) return;
    switch (mbType) {
        case MenuButtonType::Chests: chests->OpenChestCanvas(false); break;
        case MenuButtonType::Player: chests->CloseV2(); break;
        case MenuButtonType::Quests:
            chests->CancelView();
            chests->CloseV2();
            break;
        case MenuButtonType::Gems:
        case MenuButtonType::Weapons:
            chests->CloseV2();
            chests->CancelView();
            break;
    }
}

void MenuButton::Alert(bool state) {
    engine::Log(std::string("MenuButton:Alert = ") + (state ? "True" : "False") + ", type = " + MenuButtonTypeName(mbType));
    hasAlert = state;
    ui::Show(notifObj, state);
}
