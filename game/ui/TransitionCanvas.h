#pragma once
// The scene-transition clouds (lives for the whole run). The clouds come with the UI work.

#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/ComponentRegistry.h"

class TransitionCanvas : public engine::PersistentSingleton<TransitionCanvas> {
    ENGINE_COMPONENT(TransitionCanvas, engine::PersistentSingleton<TransitionCanvas>)
public:
    template <class V> void Fields(V&) {}

    // Fully opaque, then the clouds play backwards, revealing the scene. Logs until the clouds exist.
    void ReverseClouds();
    // The clouds close in (a scene change starts). Logs until the clouds exist.
    void PlayClouds();
};
