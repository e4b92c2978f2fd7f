#pragma once
// The minigames' slow motion: a crash or the dodge's finish slows the world to 0.6 of its speed
// for 0.8 s of game time. Several may run at once (two crashes in quick succession): the world
// stays slow while any of them runs, and when the last one ends, whichever it is, the time scale
// goes back to what it was before the first began. A routine stopped early (its car hidden or
// destroyed, the scene reloaded) lets go the same way, so no reload starts in slow motion.

#include "engine/Engine.h"

// The per-world count of slow motions running (World::Subsystem).
class SlowMotion {
public:
    static constexpr float kTimeScale = 0.6f;
    static constexpr float kSeconds = 0.8f;  // of game time

    explicit SlowMotion(engine::World& world) : world_(world) {}

    static SlowMotion& Of(engine::World& world) { return world.Subsystem<SlowMotion>(); }

    // Holds the world at `scale` until the hold ends; the first hold keeps the time scale it found.
    void Begin(float scale);
    // Ends one hold; the last one restores the time scale the first found.
    void End();
    int holds() const { return holds_; }

    // Slows the world for `seconds` of game time: the routine the cars start (on themselves).
    static engine::Coroutine For(float seconds = kSeconds, float scale = kTimeScale);

private:
    engine::World& world_;
    int holds_ = 0;          // slow motions running, >= 0
    float found_ = 1.0f;     // the time scale before the first of them began (valid while holds_ > 0)
};
