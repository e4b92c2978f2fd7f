#pragma once
// The few engine calls the core game code makes everywhere, named for what the game means by
// them: a delay on unscaled time bound to the behaviour that asked, the tween kills, and the
// world's time scale.

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/TweenId.h"

namespace engine {
class Behaviour;
class DeferredCall;
class Transform;
}  // namespace engine

// Runs `call` after `delay` seconds of unscaled time (also while the world is paused); never
// once `owner`'s object is destroyed.
engine::DeferredCall& CallLater(engine::Behaviour& owner, double delay, std::function<void()> call);

// Kills every running tween and DeferredCall (nothing completes) and clears the tween engine.
void KillAllTweens();
// Kills the tweens and DeferredCalls of that id.
void KillTweens(const engine::TweenId& id);
void SetTweenCapacity(int tweeners, int sequences);
// Moves `t` by `offset` (world space) over `duration` seconds of unscaled time.
void MoveByOverTime(engine::Transform& t, glm::vec3 offset, double duration, const engine::TweenId& id);

void SetTimeScale(float scale);
float TimeScale();
// Scaled game time since the start, in seconds.
double GameTime();
double RealtimeSinceStartup();
// The game-world clock's seconds (the clock's gameWorldTime).
double GameWorldTime();
