/*
 * Repeating callbacks are kept in a list in start order and driven by the time passed to Update,
 * which moves a due timer's next time on and then calls it. Stopping a timer, or the end of its
 * owner, only sets a flag; flagged entries leave the list after the walk, so a callback can start
 * or stop timers without disturbing it.
 */
#include "engine/time/RepeatingTimers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/TimeTolerance.h"

namespace engine {

TimerHandle RepeatingTimers::Start(double now, double interval, std::function<void()> fire, LifeWatch owner) {
    // The negated comparison also catches a NaN interval, which is then raised like a short one.
    if (!(interval >= kMinRepeatInterval)) {
        LogError(Format("StartTimer: the timer interval {0} s is too short to move the clock on; it fires every {1} s",
                        {NumberText(interval), NumberText(kMinRepeatInterval)}));
        interval = kMinRepeatInterval;
    }
    auto timer = std::make_unique<Timer>();
    timer->serial = nextSerial_++;
    timer->interval = interval;
    timer->due = now + timer->interval;
    timer->fire = std::move(fire);
    timer->owner = std::move(owner);
    timers_.push_back(std::move(timer));
    return {timers_.back()->serial};
}

void RepeatingTimers::Stop(TimerHandle handle) {
    for (auto& timer : timers_)
        if (timer->serial == handle.serial) timer->stopped = true;
}

bool RepeatingTimers::IsRunning(TimerHandle handle) const {
    for (const auto& timer : timers_)
        if (timer->serial == handle.serial) return !timer->stopped && timer->owner.alive();
    return false;
}

int RepeatingTimers::count() const {
    int running = 0;
    for (const auto& timer : timers_)
        if (!timer->stopped && timer->owner.alive()) ++running;
    return running;
}

void RepeatingTimers::Update(double now) {
    if (updating_) return;
    updating_ = true;
    const std::size_t existing = timers_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        // Refers to the heap object, so it stays valid when a callback's Start makes the vector
        // reallocate.
        Timer& timer = *timers_[i];
        if (timer.stopped) continue;
        if (!timer.owner.alive()) {
            timer.stopped = true;
            continue;
        }
        if (!IsDue(now, timer.due)) continue;
        const double late = now - timer.due;
        // With interval 1 and due 5, a call at 5.3 gives 6, while one at 7.2 gives 8.2.
        timer.due = late > timer.interval + kDueTolerance ? now + timer.interval : timer.due + timer.interval;
        if (timer.fire) timer.fire();
    }
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& timer) { return timer->stopped; });
    updating_ = false;
}

}  // namespace engine
