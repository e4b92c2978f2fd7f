#pragma once
// The player's weapon loadout and what a hit is worth. One per controller (pcBase.playerDamage).
//
// The loadout: the controller's weapons, the one in use, and whether chopping is allowed (every
// attack away from the sea blocks it for at least 0.5 s). Setting a weapon up switches every other
// weapon off, enables the chosen weapon's front trigger with the attack interval of the current
// player level, and hangs its model on the matching holder of the hero's model
// (PlayerDamageLoadout.cpp).
//
// The damage of every hit the player deals, and of the allies fighting beside it, is the current
// level row's base damage for the weapon times the bought shop multiplier, the power-mode
// multiplier, the equipped skin's power bonus and the allies' damage bonus (and the ad-creative
// tool's multiplier when the tool is in the scene), rounded half to even. The formula lives in
// PlayerDamageFormula.cpp.

#include <vector>

#include "engine/Engine.h"
#include "game/core/profile/PlayerLevel.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/player/weapons/WeaponLevel.h"
#include "game/player/weapons/WeaponType.h"

class PlayerDamage : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDamage, engine::Behaviour)
public:
    std::vector<engine::Ref<PlayerWeapon>> playerWeapons;  // the weapons of this controller
    engine::Ref<PlayerWeapon> activeWeapon;                // the weapon in use; empty before the first set-up
    bool canChopWhenSwitchingWeapon = true;                // chopping allowed

    // ---- the damage formula ----
    float damageDoneOnInteract = 0.0f;  // the last damage computed, before rounding (for the log)
    // The shop damage multiplier: the value of the bought "damage" (hero) or "shipDamage" (ship)
    // upgrade level, unrounded (1.25 for a table value of 1250). Level 0 is 1; the templates
    // author 1 so that no hit deals 0 before the first upgrade refresh.
    float damageBonusFromShop = 0.0f;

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
    // The current level row's values for `weapon`, or for the active weapon when none is given
    // (zeros, with an error, when there is neither or no profile). The gun's interval is its
    // table value / 5.
    WeaponLevel GetActiveWeaponCurrentWeaponLevel(const PlayerWeapon* weapon = nullptr) const;
    // The damage of one hit with `weapon` (the active weapon when none is given): a whole number
    // held in a float. Recomputes the allies' bonus and reads every multiplier afresh.
    float GetDamagePlayerShouldDeal(const PlayerWeapon* weapon = nullptr);

    // The level row's values for a weapon type (the table the two calls above read).
    static WeaponLevel WeaponLevelOf(WeaponType type, const PlayerLevel& row);
    // Round half to even in single precision: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static float RoundHalfToEven(float value);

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
