#pragma once
// The player's weapon loadout and what a hit is worth. One per controller (pcBase.playerDamage).
//
// The damage of every hit the player deals, and of the allies fighting beside it, is the current
// level row's base damage for the weapon times the bought shop multiplier, the power-mode
// multiplier, the equipped skin's power bonus and the allies' damage bonus (and the ad-creative
// tool's multiplier when the tool is in the scene), rounded half to even. The formula lives in
// PlayerDamageFormula.cpp.

#include <vector>

#include "engine/Engine.h"
#include "game/core/PlayerLevel.h"
#include "game/player/PlayerWeapon.h"
#include "game/player/WeaponLevel.h"

class PlayerDamage : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDamage, engine::Behaviour)
public:
    std::vector<engine::Ref<PlayerWeapon>> playerWeapons;  // the weapons of this controller
    engine::Ref<PlayerWeapon> activeWeapon;                // the weapon in use; empty before set-up

    // ---- the damage formula ----
    float damageDoneOnInteract = 0.0f;  // the last damage computed, before rounding (for the log)
    // The shop damage multiplier: the value of the bought "damage" (hero) or "shipDamage" (ship)
    // upgrade level, unrounded (1.25 for a table value of 1250). Level 0 is 1; the templates
    // author 1 so that no hit deals 0 before the first upgrade refresh.
    float damageBonusFromShop = 0.0f;

    template <class V> void Fields(V& v) {
        v("playerWeapons", playerWeapons);
        v("activeWeapon", activeWeapon);
        v("damageDoneOnInteract", damageDoneOnInteract);
        v("damageBonusFromShop", damageBonusFromShop);
    }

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
};
