#pragma once
// The scene's wallet. Adding, deducting and capacity come with the wallet's work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PlayerCarryMultiple : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCarryMultiple, engine::Behaviour)

    template <class V> void Fields(V&) {}
};
