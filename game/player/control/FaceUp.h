#pragma once
// Lays its object flat, facing the sky: every frame its forward is world up.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class FaceUp : public engine::Behaviour {
    ENGINE_COMPONENT(FaceUp, engine::Behaviour)
public:
    void Update() override;
};
