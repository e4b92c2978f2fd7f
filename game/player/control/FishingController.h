#pragma once
// The ship's fishing. It comes with the fishing's own work; the ship's template points at it.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class FishingController : public engine::Behaviour {
    ENGINE_COMPONENT(FishingController, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
};
