#pragma once
// The hero's sword: a swing of interactAC at 2.5 times its speed whose hit event strikes every
// choppable object in the chopping reach. It deals no damage to NPCs (its level values serve the
// allies).

#include "game/player/weapons/PlayerWeapon.h"

class PlayerWeaponSword : public PlayerWeapon {
    ENGINE_COMPONENT(PlayerWeaponSword, PlayerWeapon)
public:
    template <class V> void Fields(V& v) { PlayerWeapon::Fields(v); }

    void Attack(const std::vector<engine::GameObject*>& targets) override;

    // The swing's hit event: one hit and one chop sound per standing object in reach, then one
    // rigid haptic pulse.
    void Strike();
};
