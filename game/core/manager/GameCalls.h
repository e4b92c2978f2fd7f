#pragma once
// The few engine calls the core game code makes everywhere, named for what the game means by
// them: a delay on unscaled time bound to the behaviour that asked, and the tween kills.

#include <functional>

#include "engine/tween/TweenId.h"

namespace engine {
class Behaviour;
class DeferredCall;
}  // namespace engine

// Runs `call` after `delay` seconds of unscaled time (also while the world is paused); never
// once `owner`'s object is destroyed, nor once `owner` alone is (Behaviour::Defer).
engine::DeferredCall& CallLater(engine::Behaviour& owner, double delay, std::function<void()> call);

// Kills every running tween and DeferredCall (nothing completes) and clears the tween engine.
// Repeating timers (the game clock) keep running.
void KillAllTweens();
// Kills the tweens and DeferredCalls of that id (nothing completes).
void KillTweens(const engine::TweenId& id);
void SetTweenCapacity(int tweeners, int sequences);

// The game clock's game-world seconds (TimeManager.gameWorldTime); 0 when the scene has no clock.
double GameWorldTime();
