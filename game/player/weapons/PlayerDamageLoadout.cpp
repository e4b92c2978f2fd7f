// The loadout part of PlayerDamage: setting a weapon up, the chopping axe, and the chop block that
// follows every attack.
#include <cmath>

#include "engine/core/Precondition.h"
#include "engine/input/Input.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/ShopItemDatabase.h"
#include "game/player/carry/PlayerItems.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/weapons/PlayerDamage.h"
#include "game/player/weapons/WeaponHolder.h"

namespace {

// The bought damage upgrade level (the profile attribute "damage"), read without creating the
// entry, so a fresh profile's upgrades stay untouched; 0 when there is none.
int BoughtDamageLevel() {
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr || !profile->player.attributes) return 0;
    // The first entry with the damage key decides. A stored text that does not parse as an integer
    // counts as level 0, the same as no profile.
    for (const AttributeData& entry : profile->player.attributes->values)
        if (entry.key == ShopItemDatabase::kDamage) return ParseIntText(entry.value).value_or(0);
    return 0;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Hangs `model` on the first active holder of `type` with no local offset or turn.
void AttachTo(engine::GameObject& model, WeaponType type) {
    WeaponHolder* holder = WeaponHolder::Find(type);
    ENSURE_OR_RETURN(holder, "PlayerDamage: no active WeaponHolder for " + WeaponTypeName(type) + "; \"" +
                                 model.name() + "\" stays where it is");
    // Place and turn are reset after the parenting because both are measured from the new parent.
    // The active state is left to the caller.
    model.transform().SetParent(&holder->transform(), false);
    model.transform().SetLocalPosition(glm::vec3(0.0f));
    model.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace

void PlayerDamage::Start() {
    CallLater(*this, 0.3, [this] { canChopWhenSwitchingWeapon = true; });
}

void PlayerDamage::Update() {
    if (engine::Input::GetKeyDown("F3")) SetUpShotgun();
}

PlayerWeapon* PlayerDamage::WeaponOfType(WeaponType type) const {
    for (const engine::Ref<PlayerWeapon>& weapon : playerWeapons)
        if (PlayerWeapon* w = weapon.get(); w != nullptr && w->weaponType == type) return w;
    return nullptr;
}

void PlayerDamage::AxeBool() {
    canChopWhenSwitchingWeapon = false;
    // The check reads activeWeapon when the 0.5 s are over, not when they begin, so a weapon
    // switched to in between is the one that counts. If its trigger still holds an interactable
    // NPC, the flag stays false and this call does not try again; a later AxeBool can raise it.
    CallLater(*this, 0.5, [this] {
        const PlayerWeapon* weapon = activeWeapon.get();
        const InfrontOfPlayerTrigger* front = weapon != nullptr ? weapon->playerTrigger.get() : nullptr;
        if (front != nullptr && front->HasInteractableNpc()) return;
        canChopWhenSwitchingWeapon = true;
        engine::Log("canChopWhenSwitchingWeapon TRUE");
    });
}

// The order is fixed: find the weapon, switch every carried one off, record the choice, then
// switch its collider, model and marker on, and for the two hand guns hang the model on its
// holder. Without an active player nothing happens.
void PlayerDamage::SetUpWeaponByType(WeaponType type, int) {
    PlayerControllerBase* player = player::ActivePlayer();
    if (player == nullptr) return;
    engine::Log(engine::Format("Set new Weapon: {0}", {WeaponTypeName(type)}));

    // A weapon this controller does not carry, or one without its range marker, cannot be taken
    // up: the player keeps what it holds rather than ending up with nothing.
    PlayerWeapon* chosen = WeaponOfType(type);
    if (chosen == nullptr) {
        // Normal play asks this too: a ship skin chosen on an island sets up the ship's cannon.
        engine::LogWarning("PlayerDamage: \"" + gameObject().name() + "\" has no " + WeaponTypeName(type) +
                           "; the loadout stays as it is");
        return;
    }
    ENSURE_OR_RETURN(chosen->projectorObject, "PlayerDamage: the " + WeaponTypeName(type) + " of \"" +
                                                  gameObject().name() +
                                                  "\" has no range marker; the loadout stays as it is");

    // The chosen weapon is in this list too and goes off with the rest; the steps below turn it
    // back on, so setting up the weapon already in use resets its trigger.
    for (const engine::Ref<PlayerWeapon>& ref : playerWeapons) {
        PlayerWeapon* weapon = ref.get();
        if (weapon == nullptr) continue;
        if (InfrontOfPlayerTrigger* trigger = weapon->playerTrigger.get()) {
            if (engine::Collider* c = trigger->collider.get() ? trigger->collider.get()
                                                              : trigger->GetComponent<engine::Collider>())
                c->SetEnabled(false);
        }
        Show(weapon->weaponMesh, false);
        Show(weapon->projectorObject, false);
    }

    // The weapon comes from this component's list but is recorded on the active player's loadout,
    // where the gun's Muzzle looks it up. This component stands in only when that controller has
    // none.
    PlayerDamage* loadout = player->playerDamage.get();
    if (loadout == nullptr) loadout = this;
    loadout->activeWeapon = chosen;
    InfrontOfPlayerTrigger* trigger = chosen->playerTrigger.get();
    player->frontTrigger = trigger;
    const WeaponLevel level = GetActiveWeaponCurrentWeaponLevel(chosen);
    if (trigger != nullptr) {
        // Emptied while the collider is still off, so NPCs recorded before the switch are not
        // carried over to the new set-up.
        trigger->npcInTrigger.clear();
        if (!trigger->collider) trigger->collider = trigger->GetComponent<engine::Collider>();
    }
    AxeBool();
    if (trigger != nullptr) {
        if (engine::Collider* c = trigger->collider.get()) c->SetEnabled(true);
    }
    Show(chosen->weaponMesh, true);
    Show(chosen->projectorObject, true);
    damageDoneOnInteract = damageBonusFromShop + std::floor(level.baseDamage);
    // For the gun this is a fifth of the table value: a gunSpeed of 2.5 gives an eachX of 0.5.
    if (trigger != nullptr) trigger->eachX = level.speed;

    PlayerItems* items = player->playerItems.get();
    if (items != nullptr) Show(items->choppingAxe, false);

    if (type == WeaponType::Shotgun) {
        if (engine::GameObject* mesh = chosen->weaponMesh.get()) {
            AttachTo(*mesh, WeaponType::Shotgun);
            mesh->SetActive(true);
        }
    } else if (type == WeaponType::Submachine) {
        if (engine::GameObject* mesh = chosen->weaponMesh.get()) AttachTo(*mesh, WeaponType::Submachine);
        if (items == nullptr) return;
        // All upgrade models are hidden before one is picked, because the weaponMesh shown above
        // may be the model of an earlier level.
        for (const VisualUpgrade& upgrade : items->weaponUpgrades)
            for (const engine::Ref<engine::GameObject>& model : upgrade.gameObjectsToEnable) Show(model, false);
        // The model of the bought damage level, else the last one; without gun models, no model.
        const int bought = BoughtDamageLevel();
        // With entries for levels 0, 1 and 2, a bought level of 1 picks the second entry, while 5
        // matches none and takes the last in list order, whatever its level. Only the first model
        // of the picked entry is used.
        const VisualUpgrade* pick = nullptr;
        for (const VisualUpgrade& upgrade : items->weaponUpgrades) {
            if (upgrade.level == bought) {
                pick = &upgrade;
                break;
            }
        }
        if (pick == nullptr && !items->weaponUpgrades.empty()) pick = &items->weaponUpgrades.back();
        engine::GameObject* model = nullptr;
        if (pick != nullptr && !pick->gameObjectsToEnable.empty()) model = pick->gameObjectsToEnable.front().get();
        if (model == nullptr) {
            engine::LogWarning("PlayerDamage: no gun model for damage level " + std::to_string(bought) +
                               "; the gun is carried without one");
            Show(chosen->weaponMesh, false);
            // With no model to look under, the gun's Muzzle returns null and shots start from the
            // weapon's own position.
            chosen->weaponMesh.reset();
            return;
        }
        // Stored as weaponMesh so that the next set-up hides it and Muzzle finds its first child.
        chosen->weaponMesh = model;
        model->SetActive(true);
        AttachTo(*model, WeaponType::Submachine);
    }
}

// Leaves activeWeapon and the front triggers as they are; SetUpWeaponByType hides the axe again.
void PlayerDamage::SwitchToChoppingAxe() {
    const PlayerControllerBase* player = player::ActivePlayer();
    const PlayerItems* items = player != nullptr ? player->playerItems.get() : nullptr;
    engine::GameObject* axe = items != nullptr ? items->choppingAxe.get() : nullptr;
    if (axe == nullptr) return;
    axe->SetActive(true);
    AttachTo(*axe, WeaponType::ChoppingAxe);
}
