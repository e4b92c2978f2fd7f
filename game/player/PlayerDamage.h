#pragma once
// The player's weapon loadout and the damage of its hits, one per controller (pcBase.playerDamage).
// The loadout: the controller's weapons, the one in use, and whether chopping is allowed (every
// attack away from the sea blocks it for at least 0.5 s). Setting a weapon up switches every other
// weapon off, enables the chosen weapon's front trigger with the attack interval of the current
// player level, and hangs its model on the matching holder of the hero's model.

#include <vector>

#include "engine/Engine.h"
#include "game/player/PlayerWeapon.h"
#include "game/player/WeaponType.h"

// One weapon's values at the current player level.
struct WeaponLevel {
    float baseDamage = 0.0f;
    float speed = 0.0f;  // the attack interval, seconds

    template <class V> void Fields(V& v) {
        v("baseDamage", baseDamage);
        v("speed", speed);
    }
};

class PlayerDamage : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDamage, engine::Behaviour)
public:
    std::vector<engine::Ref<PlayerWeapon>> playerWeapons;  // the weapons of this controller
    engine::Ref<PlayerWeapon> activeWeapon;                // the weapon in use; empty before the first set-up
    bool canChopWhenSwitchingWeapon = true;                // chopping allowed
    float damageDoneOnInteract = 0.0f;                     // the last unrounded damage computed (logged only)
    float damageBonusFromShop = 0.0f;                      // the shop's damage factor: the bought level's value

    template <class V> void Fields(V& v) {
        v("playerWeapons", playerWeapons);
        v("activeWeapon", activeWeapon);
        v("canChopWhenSwitchingWeapon", canChopWhenSwitchingWeapon);
        v("damageDoneOnInteract", damageDoneOnInteract);
        v("damageBonusFromShop", damageBonusFromShop);
    }
    static void Bind(engine::ComponentBinding<PlayerDamage>& b) {
        b.Method("SetUpWeaponGun", &PlayerDamage::SetUpWeaponGun);
        b.Method("SetUpSword", &PlayerDamage::SetUpSword);
        b.Method("SetUpShotgun", &PlayerDamage::SetUpShotgun);
        b.Method("SwitchToChoppingAxe", &PlayerDamage::SwitchToChoppingAxe);
    }

    // Chopping is allowed 0.3 s after the start.
    void Start() override;
    // Debug: F3 sets up the shotgun.
    void Update() override;

    // --- The damage (the player damage formula)
    // `weapon`'s values at the current level (the active weapon's when null).
    WeaponLevel GetActiveWeaponCurrentWeaponLevel(const PlayerWeapon* weapon = nullptr) const;
    // The damage of one hit with `weapon` (the active weapon when null): a whole number.
    float GetDamagePlayerShouldDeal(const PlayerWeapon* weapon = nullptr);

    // --- The loadout
    // Blocks chopping now; 0.5 s later it is allowed again unless an interactable NPC stands in
    // the active weapon's front trigger.
    void AxeBool();
    // Makes the first weapon of that type the active one (`index` is not used). A type this
    // controller has no weapon of, or whose weapon has no range marker, changes nothing (logged).
    void SetUpWeaponByType(WeaponType type, int index = 0);
    void SetUpWeaponGun() { SetUpWeaponByType(WeaponType::Submachine); }
    void SetUpSword() { SetUpWeaponByType(WeaponType::Sword); }
    void SetUpShotgun() { SetUpWeaponByType(WeaponType::Shotgun); }
    void SetUpWeaponAndIndex(WeaponType type) { SetUpWeaponByType(type); }
    // Puts the chopping axe in the hero's hand (its ChoppingAxe holder).
    void SwitchToChoppingAxe();

    // The first weapon of this controller of that type, or null.
    PlayerWeapon* WeaponOfType(WeaponType type) const;
};
