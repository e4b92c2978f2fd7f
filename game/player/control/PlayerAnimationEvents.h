#pragma once
// Sits beside a player model's animator and passes the animation events of the action clips on to
// the controller above it: "ActionHit" is the moment a shot, blast, swing or chop lands.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class PlayerAnimationEvents : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerAnimationEvents, engine::Behaviour)
public:
    static void Bind(engine::ComponentBinding<PlayerAnimationEvents>& b) {
        b.Method("ActionHit", &PlayerAnimationEvents::ActionHit);
    }

    void ActionHit();
};
