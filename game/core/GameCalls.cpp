/*
 * Forwards the game's delay, tween and clock calls to the main scheduler and the engine's time.
 */
#include "game/core/GameCalls.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
// CLOCK: game/core/TimeManager.h

engine::DeferredCall& CallLater(engine::Behaviour& owner, double delay, std::function<void()> call) {
    // The binding matters because callers capture `this` in the function, as PlayerProfile::AddExp
    // does; the call must not outlive its owner.
    return engine::Scheduler::Main().Defer(delay, std::move(call)).BindTo(owner.Watch());
}

void KillAllTweens() { engine::Scheduler::Main().Clear(); }

void KillTweens(const engine::TweenId& id) { engine::Scheduler::Main().Kill(id); }

void SetTweenCapacity(int tweeners, int sequences) { engine::Scheduler::Main().SetCapacity(tweeners, sequences); }

void MoveByOverTime(engine::Transform& t, glm::vec3 offset, double duration, const engine::TweenId& id) {
    // SetRelative makes `offset` a distance from the start position; without it the value would be
    // taken as the destination.
    engine::tween::Move(engine::Scheduler::Main(), t, offset, duration).SetRelative(true).SetId(id);
}

void SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
float TimeScale() { return engine::Time::timeScale(); }
double GameTime() { return engine::Time::time(); }
double RealtimeSinceStartup() { return engine::Time::realtimeSinceStartup(); }

double GameWorldTime() {
    // CLOCK: TimeManager::Instance()->gameWorldTime once the clock branch is merged.
    return 0.0;
}
