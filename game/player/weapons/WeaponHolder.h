#pragma once
// An anchor on the hero's model (a hand) to which a weapon model or the chopping axe is attached.
// Lookups take the first active holder in the scene with the wanted type.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/weapons/WeaponType.h"

class WeaponHolder : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponHolder, engine::Behaviour)
public:
    WeaponType weaponTypeHolder = WeaponType::Submachine;

    template <class V> void Fields(V& v) { v("weaponTypeHolder", weaponTypeHolder); }

    // The first active holder of that type in the scene, or null.
    static WeaponHolder* Find(WeaponType type);
};
