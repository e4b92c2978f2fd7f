#pragma once
// Repeating timers on unscaled time (the game clock's tick and its periodic save). A timer
// started at time s with interval i first fires at s + i; each next due time is the previous
// due time + i, so uneven frames do not make it drift. It fires at most once per frame; when a
// frame finds it more than one interval late it fires once and re-anchors to now + i, so missed
// intervals are dropped and a long pause adds nothing. A timer bound to an owner stops for good
// once that owner ended.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {

struct TimerHandle {
    // Creation number; 0 names no timer.
    std::uint64_t serial = 0;
};

class RepeatingTimers {
public:
    // `now` is the clock the timers run on (the scheduler's unscaled time).
    TimerHandle Start(double now, double interval, std::function<void()> fire, LifeWatch owner = {});
    void Stop(TimerHandle timer);
    bool IsRunning(TimerHandle timer) const;
    int count() const;

    // Fires, in start order, each running timer that is due at `now`. A timer started or
    // stopped by a firing timer takes effect from this call on (a new one is not due yet).
    void Update(double now);

private:
    struct Timer {
        std::uint64_t serial;
        // Seconds between fires, ≥ kMinRepeatInterval (a shorter one is raised to it, logged).
        double interval;
        // Clock time of the next fire.
        double due;
        std::function<void()> fire;
        LifeWatch owner;
        bool stopped = false;
    };
    // In start order; stopped timers are dropped at the end of Update.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::uint64_t nextSerial_ = 1;
    bool updating_ = false;
};

}  // namespace engine
