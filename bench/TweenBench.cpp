// One scheduler update with the load of a busy scene: 500 live tweens (floats, moves, punches,
// jumps) and 200 pending DeferredCalls. Nothing finishes during the run, so every iteration
// does the same work.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"

namespace {

// World and local values are separate fields with no parent between them, so a tween's write is a
// plain assignment and the timing stays with the scheduler.
struct BenchTransform {
    glm::vec3 worldPosition{0.0f}, local{0.0f}, scale{1.0f};
    glm::quat worldRotation{1, 0, 0, 0}, localRot{1, 0, 0, 0};
    engine::Lifetime life;

    glm::vec3 position() const { return worldPosition; }
    void SetPosition(glm::vec3 p) { worldPosition = p; }
    glm::vec3 localPosition() const { return local; }
    void SetLocalPosition(glm::vec3 p) { local = p; }
    glm::quat rotation() const { return worldRotation; }
    void SetRotation(glm::quat q) { worldRotation = q; }
    glm::quat localRotation() const { return localRot; }
    void SetLocalRotation(glm::quat q) { localRot = q; }
    glm::vec3 localScale() const { return scale; }
    void SetLocalScale(glm::vec3 s) { scale = s; }
    void LookAt(glm::vec3) {}
    engine::LifeWatch Watch() const { return life.Watch(); }
};

void BM_SchedulerUpdate500Tweens200Calls(benchmark::State& state) {
    namespace tween = engine::tween;
    engine::Scheduler s;
    // Set above the 500 tweens and 200 calls added below.
    s.SetCapacity(2000, 2000);
    // The tweens keep references to elements of both vectors, so neither may grow once the loops
    // below have started.
    std::vector<float> values(200, 0.0f);
    std::vector<BenchTransform> transforms(300);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float& v = values[i];
        // The ids run 0 to 9, so twenty tweens share each one.
        s.Float([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0).SetLoops(-1, engine::LoopType::Yoyo).SetId(static_cast<int>(i % 10));
    }
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        BenchTransform& t = transforms[i];
        // A third each: 100 moves, 100 punches and 100 jumps, which with the 200 floats make the
        // 500 tweens.
        switch (i % 3) {
            case 0: tween::Move(s, t, {5, 0, 5}, 2.0).SetLoops(-1, engine::LoopType::Yoyo); break;
            case 1: tween::PunchScale(s, t, {2, 2, 2}, 1.0, 10, 1.0f).SetLoops(-1); break;
            default: tween::Jump(s, t, {3, 0, 3}, 2.0f, 1, 0.5).SetLoops(-1, engine::LoopType::Yoyo); break;
        }
    }
    int ran = 0;
    // At 1/60 s an iteration, a delay of 1e9 s would take 6e10 iterations to come due, so these
    // calls stay pending.
    for (int i = 0; i < 200; ++i) s.Defer(1e9, [&ran] { ++ran; }).SetId("pending");
    for (auto _ : state) {
        s.Update(1.0 / 60.0, 1.0 / 60.0);
        // Makes the compiler treat the tweened values as read, so it can't drop the writes.
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = s.tweenCount();
    state.counters["calls"] = s.callCount();
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_SchedulerUpdate500Tweens200Calls);

}  // namespace
