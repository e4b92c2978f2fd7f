#pragma once
// The area's gate. Its timeline comes with the POI work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class GateUnlock : public engine::Behaviour {
    ENGINE_COMPONENT(GateUnlock, engine::Behaviour)

    template <class V> void Fields(V&) {}
    void JustPlayPlayableDirector();  // logs until the gate's timeline exists
    void OpenGate();                  // logs until the gate's timeline exists
};
