// Copies of object trees: a six-object pickup template (a root with its behaviour, a body and a
// shadow drawn with meshes, a sparkle, a trail and a pick-up sound) spawned into the world, and
// a copy of a live object of the same shape. The copies are destroyed again at the end of the
// frame that follows a batch, so the world stays about the same size from one batch to the next.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/render/MeshRenderer.h"

namespace {

namespace fs = std::filesystem;

// The pickup's own behaviour: a few fields and a reference into its tree.
class BenchSpinner : public engine::Behaviour {
    ENGINE_COMPONENT(BenchSpinner, engine::Behaviour)
public:
    float degreesPerSecond = 90.0f;
    int amountToGive = 1;
    std::string sound = "coin";
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::MeshRenderer> bodyRenderer;
    template <class V> void Fields(V& v) {
        v("degreesPerSecond", degreesPerSecond);
        v("amountToGive", amountToGive);
        v("sound", sound);
        v("body", body);
        v("bodyRenderer", bodyRenderer);
    }
};

constexpr const char* kPickupTemplate = R"({
 "id": 1, "name": "BenchPickup", "tag": "Pickup",
 "transform": {"scale": [0.8, 0.8, 0.8]},
 "components": [{"type": "BenchSpinner", "fields": {"degreesPerSecond": 120, "amountToGive": 5, "body": 2, "bodyRenderer": 2}}],
 "children": [
  {"id": 2, "name": "Body", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}}, {"type": "MeshRenderer"}]},
  {"id": 3, "name": "Shadow", "transform": {"position": [0, 0.01, 0], "scale": [1, 0.01, 1]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}}, {"type": "MeshRenderer", "fields": {"castShadows": false}}]},
  {"id": 4, "name": "Sparkle", "components": [{"type": "ParticleSystem"}]},
  {"id": 5, "name": "Trail", "components": [{"type": "TrailRenderer"}]},
  {"id": 6, "name": "Sound", "components": [{"type": "AudioSource"}]}
 ]
})";

// A content folder holding the pickup template, for the life of the benchmark.
class BenchContent {
public:
    BenchContent() {
        root_ = fs::temp_directory_path() / ("instantiate-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "templates");
        std::ofstream(root_ / "templates" / "BenchPickup.json") << kPickupTemplate;
        engine::Services::SetContentRoot(root_);
    }
    ~BenchContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    const engine::Services::Scope services_;
    fs::path root_;
};

// Copies are destroyed in batches outside the timed part, so the world never grows past a batch.
constexpr std::size_t kBatch = 64;

void DestroyAll(engine::World& world, std::vector<engine::GameObject*>& copies) {
    for (engine::GameObject* copy : copies) engine::Object::Destroy(copy);
    world.Step(1.0 / 60.0);
    copies.clear();
}

void DestroyUntimed(benchmark::State& state, engine::World& world, std::vector<engine::GameObject*>& copies) {
    state.PauseTiming();
    DestroyAll(world, copies);
    state.ResumeTiming();
}

void BM_InstantiateTemplate(benchmark::State& state) {
    BenchContent content;
    engine::World world;
    const engine::TemplateRef pickup{"BenchPickup"};
    // The first copy reads the template file.
    engine::Object::Destroy(engine::Object::Instantiate(pickup, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
    world.Step(1.0 / 60.0);
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Object::Instantiate(pickup, {1, 0, 2}, glm::quat(1, 0, 0, 0));
        if (!copy) state.SkipWithError("the template was not copied");
        copies.push_back(copy);
        if (copies.size() == kBatch) DestroyUntimed(state, world, copies);
    }
    DestroyAll(world, copies);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLiveObject(benchmark::State& state) {
    BenchContent content;
    engine::World world;
    engine::GameObject* original = engine::Object::Instantiate(engine::TemplateRef{"BenchPickup"});
    world.Step(1.0 / 60.0);
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Object::Instantiate(*original);
        if (!copy) state.SkipWithError("the live object was not copied");
        copies.push_back(copy);
        if (copies.size() == kBatch) DestroyUntimed(state, world, copies);
    }
    DestroyAll(world, copies);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_InstantiateLiveObject)->Unit(benchmark::kMicrosecond);

}  // namespace
