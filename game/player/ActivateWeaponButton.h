#pragma once
// A HUD weapon button. Choosing the weapon comes with the weapon loadout's work.

#include "engine/Engine.h"

class ActivateWeaponButton : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateWeaponButton, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
};
