#pragma once
// The player's weapon loadout and damage. The damage formula and weapon switching come with the
// weapons' work; the game manager reads the weapon in use.

#include <vector>

#include "engine/Engine.h"
#include "game/player/PlayerWeapon.h"

class PlayerDamage : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDamage, engine::Behaviour)
public:
    std::vector<engine::Ref<PlayerWeapon>> playerWeapons;  // the weapons of this controller
    engine::Ref<PlayerWeapon> activeWeapon;                // the weapon in use; empty before set-up

    template <class V> void Fields(V& v) {
        v("playerWeapons", playerWeapons);
        v("activeWeapon", activeWeapon);
    }
};
