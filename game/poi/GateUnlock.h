#pragma once
// The area's gate. Its timeline comes with the POI work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class GateUnlock : public engine::Behaviour {
    ENGINE_COMPONENT(GateUnlock, engine::Behaviour)

    template <class V> void Fields(V&) {}
    void JustPlayPlayableDirector();  // logs until the gate's timeline exists
    int replays = 0;                  // how often it was asked to replay
    void OpenGate();                  // logs until the gate's timeline exists
    int opened = 0;                   // how often it was asked to open
};
