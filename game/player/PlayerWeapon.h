#pragma once
// A weapon of the player. Attacks come with the weapons' work; the game manager switches and
// destroys the range marker.

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/GameObject.h"
#include "game/player/WeaponType.h"

class PlayerWeapon : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerWeapon, engine::Behaviour)

    WeaponType weaponType = WeaponType::Sword;        // picks this weapon's row values (damage, interval)
    engine::Ref<engine::GameObject> projectorObject;  // the range marker under the player

    template <class V> void Fields(V& v) {
        v("weaponType", weaponType);
        v("projectorObject", projectorObject);
    }
};
