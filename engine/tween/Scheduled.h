#pragma once
// What tweens and DeferredCalls have in common: an id, a target, a place in the scheduler's
// creation order, and the rule that once done (finished, killed, or its target gone) it never
// runs again.

#include <cstdint>

#include "engine/core/Lifetime.h"
#include "engine/tween/TweenId.h"

namespace engine {

// Names one tween or DeferredCall for later, without keeping a pointer to it. A handle outlives
// what it names: it then reads as inactive and killing through it does nothing.
struct ScheduledHandle {
    // Creation number in the scheduler; 0 names nothing.
    std::uint64_t serial = 0;
};

enum class TimeMode { Unscaled, Scaled };

class Scheduled {
public:
    Scheduled(const Scheduled&) = delete;
    Scheduled& operator=(const Scheduled&) = delete;
    virtual ~Scheduled() = default;

    const TweenId& id() const { return id_; }
    const void* target() const { return target_; }
    bool done() const { return done_; }
    ScheduledHandle handle() const { return {serial_}; }

protected:
    enum class Kind { Tween, Call };
    explicit Scheduled(Kind kind) : kind_(kind) {}

    // One frame of the scheduler's phase. Called only while not done.
    virtual void Step(double unscaledDt, double scaledDt) = 0;
    // Killed from outside. With `complete`, a tween jumps to its end and a call runs now;
    // either way it is done afterwards. Called only while not done.
    virtual void Kill(bool complete) = 0;

    // False once the target's or the owner's lifetime ended; a bound item then dies silently.
    bool watchAlive() const { return watch_.alive() && owner_.alive(); }

    TweenId id_;
    // Opaque key the item is killed by (a transform, a canvas group…); null when it has none.
    const void* target_ = nullptr;
    // The target's lifetime; empty when it has none (or no target).
    LifeWatch watch_;
    // The lifetime of whoever scheduled it (a DeferredCall's behaviour); empty when unbound.
    LifeWatch owner_;
    // Set once it finished, was killed or lost its target; the scheduler drops it at the end of
    // its phase.
    bool done_ = false;

private:
    friend class Scheduler;
    Kind kind_;
    // Creation number, strictly increasing in the scheduler's list.
    std::uint64_t serial_ = 0;
};

}  // namespace engine
