#pragma once
// The drawing system: each frame of a windowed run it fills a DrawList from the active scene and
// hands it to the backend. Collect can be called on its own (tests, benchmarks, headless runs).
//
// What a frame holds: the main camera's view (none: the default view), the first active, enabled
// Light, then, on layers the camera's culling mask lets through, every active, enabled
// MeshRenderer with its object's MeshFilter and world matrix, the live particles of every
// active ParticleSystem, every LineRenderer and TrailRenderer with two points or more; then the
// screen-space UI, added by the UI passes in the order they were added.

#include <functional>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class World;

class SceneDrawer {
public:
    // Clears `out` and fills it from `world`'s objects for a screen of `screen` pixels.
    static void Collect(World& world, const glm::ivec2& screen, DrawList& out);

    // The UI layer's hook: a pass adds its rects and texts (pixels from the bottom-left corner)
    // after the scene is gathered. Passes live until removed.
    using UiPass = std::function<void(DrawList& frame, const glm::ivec2& screen)>;
    static int AddUiPass(UiPass pass);
    static void RemoveUiPass(int id);

    // Adds the drawing system to the world's drawing phase: Collect, then backend.Draw, at the
    // size `viewport` gives each frame. Returns the system's id (World::RemoveSystem).
    static int Install(World& world, RenderBackend& backend, std::function<glm::ivec2()> viewport);
};

}  // namespace engine
