/*
 * Switches the main camera between two fixed layer sets. Both public calls replace the whole
 * culling mask through DrawOnly, so neither depends on which ran before.
 */
#include "game/core/ToggleMapObjects.h"

#include "game/core/Require.h"

void ToggleMapObjects::HideLayer() { DrawOnly({"MapObjects", "Player"}); }

void ToggleMapObjects::ShowLayer() { DrawOnly({"Default", "MapObjects", "Player"}); }

void ToggleMapObjects::DrawOnly(std::initializer_list<std::string> layers) {
    cam = engine::Camera::main();
    engine::Camera* camera = Require(cam.get(), "ToggleMapObjects: no main camera to switch layers on");
    if (camera == nullptr) return;
    engine::LayerMask mask;
    mask.bits = 0;
    for (const std::string& name : layers) {
        const int layer = engine::Layers::NameToLayer(name);
        // An unknown layer name is logged and left out; the remaining layers are still drawn.
        if (Require(layer >= 0, "ToggleMapObjects: no layer named \"" + name + "\" in layers.json")) mask.Set(layer, true);
    }
    camera->cullingMask = mask;
}
