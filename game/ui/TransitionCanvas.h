#pragma once
// The scene-transition clouds (lives for the whole run). The clouds come with the UI work.

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class TransitionCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(TransitionCanvas, engine::Behaviour)

    static TransitionCanvas* Instance();  // the long-lived canvas, or null

    template <class V> void Fields(V&) {}

    // Fully opaque, then the clouds play backwards, revealing the scene.
    void Awake() override;
    void ReverseClouds();
    int reverseCount = 0;
};
