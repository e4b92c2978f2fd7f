/*
 * Connects a weapon button to the active player's weapons and shows how far that weapon's attack
 * clock has filled. Init hooks up the click and prepares the weapons, a click moves the highlight
 * and sets up this button's weapon type, and the frame update copies the clock into the image. At
 * sea Init only hooks up the click and the fill is not updated.
 */
#include "game/player/weapons/ActivateWeaponButton.h"

#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/ui/canvas/CanvasManager.h"

namespace {

void ShowOutline(const engine::Ref<engine::Image>& outline, bool shown) {
    if (engine::Image* image = outline.get()) image->gameObject().SetActive(shown);
}

}  // namespace

void ActivateWeaponButton::Init() {
    if (engine::Button* button = b.get()) {
        // Cleared first so that a repeated Init does not make one click activate twice. The new
        // listener captures this component by bare pointer, so the component must live as long as
        // the listener can be called.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { ActivateWeapon(); });
    }
    if (player::ActiveArea() == Area::OpenSeaWater) return;
    PlayerControllerBase* player = player::ActivePlayer();
    PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr;
    if (damage == nullptr) return;
    damage->SetUpWeaponByType(WeaponType::Submachine);
    damage->SetUpWeaponByType(WeaponType::Shotgun);
    // Comes after the set-up calls, because eachX gets its value there. Filling the clocks lets
    // the first attack come without waiting out an interval.
    for (const engine::Ref<PlayerWeapon>& weapon : damage->playerWeapons) {
        if (InfrontOfPlayerTrigger* trigger = weapon ? weapon->playerTrigger.get() : nullptr)
            trigger->elapsed = trigger->eachX;
    }
    if (weaponTypeToActivate == WeaponType::Submachine) ActivateWeapon();
}

void ActivateWeaponButton::ActivateWeapon() {
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        // The whole list is reset before this button is highlighted; in the other order, a button
        // found in the list would shrink itself back to 0.6.
        for (const engine::Ref<ActivateWeaponButton>& other : canvas->weaponButtons) {
            if (ActivateWeaponButton* button = other.get()) {
                ShowOutline(button->outlineImage, false);
                button->transform().SetLocalScale(glm::vec3(0.6f));
            }
        }
    }
    ShowOutline(outlineImage, true);
    transform().SetLocalScale(glm::vec3(0.8f));
    PlayerControllerBase* player = player::ActivePlayer();
    if (PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr)
        damage->SetUpWeaponByType(weaponTypeToActivate);
}

void ActivateWeaponButton::Update() {
    if (player::ActiveArea() == Area::OpenSeaWater) return;
    const PlayerControllerBase* player = player::ActivePlayer();
    engine::Image* image = buttonImage.get();
    if (player == nullptr || image == nullptr) return;
    const PlayerDamage* damage = player->playerDamage.get();
    const PlayerWeapon* weapon = damage != nullptr ? damage->WeaponOfType(weaponTypeToActivate) : nullptr;
    const InfrontOfPlayerTrigger* trigger = weapon != nullptr ? weapon->playerTrigger.get() : nullptr;
    if (trigger == nullptr) return;
    // An elapsed time of 0.3 with an interval of 1.2 fills a quarter. A zero interval counts as
    // full, which avoids dividing by zero. The ratio can pass 1 while a full clock waits to fire.
    image->SetFillAmount(trigger->eachX > 0.0f ? trigger->elapsed / trigger->eachX : 1.0f);
}
