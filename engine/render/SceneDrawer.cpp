/*
 * Gathers what a world shows into a DrawList and, once installed, hands that list to the backend
 * each frame. The camera is settled before the walk over the objects because its layer mask
 * decides which of them are drawn, and the UI passes run last, on the filled list. Those passes
 * are shared by the whole process rather than held per world, so every Collect call runs them,
 * whichever world it is given.
 */
#include "engine/render/SceneDrawer.h"

#include <map>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::map<int, SceneDrawer::UiPass>& UiPasses() {
    static std::map<int, SceneDrawer::UiPass> passes;  // by id, which is the order they were added
    return passes;
}
int gNextPassId = 1;

}  // namespace

void SceneDrawer::Collect(World& world, const glm::ivec2& screen, DrawList& out) {
    out.Clear();
    // Both are reset so that a world without a main camera or an enabled light gets the defaults,
    // not values from the list's previous use.
    out.camera = CameraView{};
    out.light = DirectionalLight{};
    if (Camera* main = Camera::main()) out.camera = main->View();

    bool haveLight = false;
    world.ForEachObject(false, [&](GameObject& go) {
        if (!haveLight) {
            for (Light* light : go.GetComponents<Light>()) {
                if (!light->enabled()) continue;
                out.light = light->Directional();
                haveLight = true;
                break;
            }
        }
        // This test comes after the light search, so a light on a layer the camera hides still
        // lights the frame.
        if (!out.camera.DrawsLayer(go.layer())) return true;
        for (MeshRenderer* renderer : go.GetComponents<MeshRenderer>()) {
            if (!renderer->enabled()) continue;
            const MeshFilter* filter = go.GetComponent<MeshFilter>();
            if (!filter) continue;  // a renderer with nothing to draw
            // Only the first material is used; an empty list falls back to a default Material.
            MeshItem& item = out.AddMesh(filter->sharedMesh(), renderer->materials.empty() ? Material() : renderer->materials.front(),
                                         go.transform().localToWorldMatrix(), go.layer());
            item.castShadows = renderer->castShadows;
            item.outline = renderer->outline;
            item.outlineColor = renderer->outlineColor;
        }
        for (ParticleSystem* system : go.GetComponents<ParticleSystem>()) {
            for (const ParticleSystem::Particle& p : system->particles())
                out.particles.push_back({p.position, system->SizeOf(p), system->ColorOf(p)});
        }
        for (LineRenderer* line : go.GetComponents<LineRenderer>()) {
            if (!line->enabled() || line->points.size() < 2) continue;
            out.lines.push_back({line->WorldPoints(), line->startWidth, line->endWidth, line->startColor, line->endColor});
        }
        for (TrailRenderer* trail : go.GetComponents<TrailRenderer>()) {
            if (!trail->enabled()) continue;
            std::vector<glm::vec3> points = trail->Points();
            if (points.size() < 2) continue;
            out.lines.push_back({std::move(points), trail->startWidth, trail->endWidth, trail->startColor, trail->endColor});
        }
        return true;
    });

    // A pass must not remove itself while it runs: that would erase the map entry this loop is
    // standing on.
    for (const auto& [id, pass] : UiPasses()) pass(out, screen);
}

int SceneDrawer::AddUiPass(UiPass pass) {
    const int id = gNextPassId++;
    UiPasses()[id] = std::move(pass);
    return id;
}

void SceneDrawer::RemoveUiPass(int id) { UiPasses().erase(id); }

int SceneDrawer::Install(World& world, RenderBackend& backend, std::function<glm::ivec2()> viewport) {
    // Copies of the callback share this one list, which is refilled each frame. The world and
    // backend are captured by reference, so both must outlive the system.
    auto frame = std::make_shared<DrawList>();
    return world.AddSystem(FramePhase::Drawing, [&world, &backend, viewport = std::move(viewport), frame](const FrameTime&) {
        // Read once per frame so that Collect and Draw work with the same size.
        const glm::ivec2 size = viewport();
        Collect(world, size, *frame);
        backend.Draw(*frame, size);
    });
}

}  // namespace engine
