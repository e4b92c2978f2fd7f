/*
 * Switches the main camera between two fixed sets of layers. DrawOnly builds the culling mask from
 * zero, so a layer not named by the caller is not drawn, whatever the camera drew before.
 */
#include "game/core/scenes/ToggleMapObjects.h"

#include "engine/core/Precondition.h"

namespace {

// Adds the named layer to `mask`; a name layers.json does not know adds nothing.
void AddLayer(engine::LayerMask& mask, const std::string& name) {
    const int layer = engine::Layers::NameToLayer(name);
    ENSURE_OR_RETURN(layer >= 0, "ToggleMapObjects: no layer named \"" + name + "\" in layers.json");
    mask.Set(layer, true);
}

}  // namespace

void ToggleMapObjects::HideLayer() { DrawOnly({"MapObjects", "Player"}); }

void ToggleMapObjects::ShowLayer() { DrawOnly({"Default", "MapObjects", "Player"}); }

void ToggleMapObjects::DrawOnly(std::initializer_list<std::string> layers) {
    cam = engine::Camera::main();
    engine::Camera* camera = cam.get();
    ENSURE_OR_RETURN(camera, "ToggleMapObjects: no main camera to switch layers on");
    engine::LayerMask mask;
    mask.bits = 0;
    for (const std::string& name : layers) AddLayer(mask, name);
    // Assigned once, after the last name; without a main camera the old view stays.
    camera->cullingMask = mask;
}
