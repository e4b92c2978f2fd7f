#pragma once
// The labels over the player (health and level). Filled in with the health work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PlayerCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerCanvas, engine::Behaviour)

    template <class V> void Fields(V&) {}
};
