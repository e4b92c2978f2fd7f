#pragma once
// The scheduler of tweens, DeferredCalls and repeating timers. Each World owns one (the main
// scheduler) and calls its Update once per frame, in its tween phase, with the frame's unscaled
// and scaled delta times; it goes with its world. Tests of the scheduler alone make their own
// instances and step them directly.
//
// Order within Update: every live tween and DeferredCall in creation order, then the repeating
// timers. Something created during Update (by a callback) first runs in the next Update; so a
// DeferredCall of delay 0 scheduled before the phase runs in this frame's phase, one scheduled
// inside the phase in the next frame's. A killed item never runs again, even later in the same
// phase. Nothing here knows scenes: tweens and calls survive a scene change unless killed or
// their target's lifetime ends.
//
// References returned by the creating functions are valid until the end of the next Update
// (or the next Clear); reach an item later through its handle, id or target.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/time/RepeatingTimers.h"
#include "engine/tween/DeferredCall.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The current world's scheduler (World::scheduler()): the one its frames update and the
    // game schedules on. Needs a world, like every other door to the current one.
    static Scheduler& Main();

    void Update(double unscaledDt, double scaledDt);

    // --- DeferredCalls
    DeferredCall& Defer(double delay, std::function<void()> call);

    // --- Tweens of plain values (transform tweens: TransformTweens.h)
    FloatTween& Float(FloatTween::Getter get, FloatTween::Setter set, float end, double duration);
    Vec2Tween& Vec2(Vec2Tween::Getter get, Vec2Tween::Setter set, glm::vec2 end, double duration);
    Vec3Tween& Vec3(Vec3Tween::Getter get, Vec3Tween::Setter set, glm::vec3 end, double duration);
    // Colours (r, g, b, a).
    Vec4Tween& Vec4(Vec4Tween::Getter get, Vec4Tween::Setter set, glm::vec4 end, double duration);
    // An integer counter shown in a text: `set` sees the rounded value, exactly `to` at the end.
    FloatTween& Counter(int from, int to, double duration, std::function<void(int)> set);

    // Adds any tween kind (or DeferredCall) built from `args`.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Scheduled, T>);
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *item;
        Append(std::move(item));
        return added;
    }

    // --- Kills: tweens and DeferredCalls, never repeating timers. With `complete` a tween jumps
    // to its end value and runs its completion callback, a DeferredCall runs now. Each returns
    // how many it killed. Items created by those callbacks are not killed by the same call.
    int Kill(const TweenId& id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool Kill(ScheduledHandle handle, bool complete = false);
    bool IsActive(ScheduledHandle handle) const;
    // Kills every tween and DeferredCall without completing and resets the capacity hint.
    void Clear();

    // How many tweens and sequences the game expects at once. A hint for storage, never a
    // limit: no tween is refused.
    void SetCapacity(int tweeners, int sequences);
    int tweenerCapacity() const { return tweenerCapacity_; }
    int sequenceCapacity() const { return sequenceCapacity_; }

    // Live (not done) items.
    int tweenCount() const;
    int callCount() const;

    // --- Repeating timers (RepeatingTimers.h), on this scheduler's unscaled clock.
    TimerHandle StartTimer(double interval, std::function<void()> fire, LifeWatch owner = {});
    void StopTimer(TimerHandle timer);
    bool IsRunning(TimerHandle timer) const;
    int timerCount() const { return timers_.count(); }

    // Sum of the unscaled delta times of every Update so far.
    double unscaledTime() const { return unscaledTime_; }

private:
    static constexpr int kDefaultTweeners = 200;
    static constexpr int kDefaultSequences = 50;

    void Append(std::unique_ptr<Scheduled> item);
    Scheduled* Find(ScheduledHandle handle) const;
    template <class Match>
    int KillWhere(Match match, bool complete);
    // Drops done items, unless something is iterating the list.
    void Compact();

    // Creation order (serials strictly increasing); done items wait here until Compact.
    std::vector<std::unique_ptr<Scheduled>> items_;
    std::uint64_t nextSerial_ = 1;
    // Update or a kill is walking items_: nothing may be removed from it.
    int walking_ = 0;
    double unscaledTime_ = 0.0;
    int tweenerCapacity_ = kDefaultTweeners;
    int sequenceCapacity_ = kDefaultSequences;
    RepeatingTimers timers_;
};

}  // namespace engine
