/*
 * Forwards delays and tween kills to the engine and reads the game clock. CallLater's calls are
 * also cleared by KillAllTweens, so anything scheduled before that call is lost.
 */
#include "game/core/manager/GameCalls.h"

#include "engine/scene/Behaviour.h"
#include "engine/tween/Scheduler.h"
#include "game/core/clock/TimeManager.h"

engine::DeferredCall& CallLater(engine::Behaviour& owner, double delay, std::function<void()> call) {
    return owner.Defer(delay, std::move(call));
}

void KillAllTweens() { engine::Scheduler::Main().Clear(); }

void KillTweens(const engine::TweenId& id) { engine::Scheduler::Main().Kill(id); }

void SetTweenCapacity(int tweeners, int sequences) { engine::Scheduler::Main().SetCapacity(tweeners, sequences); }

double GameWorldTime() {
    const TimeManager* clock = TimeManager::Instance();
    return clock != nullptr ? clock->gameWorldTime : 0.0;
}
