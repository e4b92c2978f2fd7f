#pragma once
// The map view's two buttons: the main camera draws only the map markers and the player, or
// the whole world again.

#include "engine/Engine.h"
#include "engine/render/Camera.h"

class ToggleMapObjects : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleMapObjects, engine::Behaviour)
public:
    // The main camera, taken again at each call; empty when the scene has none.
    engine::Ref<engine::Camera> cam;

    template <class V> void Fields(V&) {}
    static void Bind(engine::ComponentBinding<ToggleMapObjects>& b) {
        b.Method("HideLayer", &ToggleMapObjects::HideLayer);
        b.Method("ShowLayer", &ToggleMapObjects::ShowLayer);
    }

    // The map view: only the layers "MapObjects" and "Player" are drawn.
    void HideLayer();
    // The world again: "Default", "MapObjects" and "Player".
    void ShowLayer();

private:
    void DrawOnly(std::initializer_list<std::string> layers);
};
