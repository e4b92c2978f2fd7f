/*
 * Runs one tab of the unified menu. A click darkens the tabs listed on the canvas, lights this one
 * and asks the canvas for the view its type maps to. Alert switches the tab's notification mark
 * separately and leaves the selection as it is.
 */
#include "game/ui/MenuButton.h"

#include "game/ui/CanvasManager.h"

namespace {

// The ViewIndex a tab shows.
int ViewOf(MenuButtonType type) {
    switch (type) {
        case MenuButtonType::Gems: return CanvasManager::kViewGemShop;
        case MenuButtonType::Quests:
        case MenuButtonType::Chests: return CanvasManager::kViewQuestsAndChests;
        case MenuButtonType::Player:
        case MenuButtonType::Weapons: return CanvasManager::kViewInventory;
    }
    return CanvasManager::kViewInventory;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void MenuButton::Start() {
    if (!b) b = GetComponent<engine::Button>();
    engine::Button* button = b.get();
    if (button == nullptr) return;
    // Cleared first so that a second Start can't make one click run the handler twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnButtonClicked(); });
}

void MenuButton::OnButtonClicked() {
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas == nullptr) {
        engine::LogError("MenuButton: no CanvasManager in the scene");
        return;
    }
    // This tab may be in the list too, so it is lit only after the loop; the other order would
    // switch it off again.
    for (const engine::Ref<MenuButton>& ref : canvas->menuButtons) {
        if (MenuButton* tab = ref.get()) {
            Show(tab->off, true);
            Show(tab->on, false);
        }
    }
    Show(off, false);
    Show(on, true);
    // The false leaves the player's control lock untouched, so the last argument has no effect
    // here.
    canvas->EnableViewCanvasGroup(ViewOf(mbType), false, true);
}

void MenuButton::Alert(bool state) {
    engine::Log(std::string("MenuButton:Alert = ") + (state ? "True" : "False") + ", type = " + MenuButtonTypeName(mbType));
    hasAlert = state;
    Show(notifObj, state);
}
