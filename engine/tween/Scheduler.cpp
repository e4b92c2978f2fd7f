/*
 * Owns the running tweens and delayed calls in one list, steps them once per frame in creation
 * order, and then updates the repeating timers. Callbacks can add or kill items while the list is
 * being walked, so items are only marked done during a walk and are erased by Compact when the
 * outermost walk has ended. Walks go by index up to the size at their start, which keeps them
 * valid when the list grows. Time for timers is the sum of the unscaled frame times.
 */
#include "engine/tween/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

Scheduler::Scheduler() { items_.reserve(kDefaultTweeners); }

Scheduler& Scheduler::Main() { return World::Current().scheduler(); }

void Scheduler::Update(double unscaledDt, double scaledDt) {
    if (walking_ > 0) {
        LogError("Scheduler.Update called while the scheduler is busy (from one of its callbacks); ignored");
        return;
    }
    unscaledTime_ += unscaledDt;
    // A depth count rather than a flag, because a kill made by a callback starts a walk inside
    // this one.
    ++walking_;
    // Items added from here on have an index past this bound, so their first step comes in the
    // next Update.
    const std::size_t existing = items_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        Scheduled& item = *items_[i];
        if (!item.done_) item.Step(unscaledDt, scaledDt);
    }
    // Timers fire after every tween and call; what they schedule waits for the next Update.
    timers_.Update(unscaledTime_);
    // Lowered only after the timers, so a kill from a timer's callback also leaves the erasing to
    // the Compact below.
    --walking_;
    Compact();
}

// Serials grow with position in the list, and Find depends on that order; inserting anywhere but
// the end would break its search.
void Scheduler::Append(std::unique_ptr<Scheduled> item) {
    item->serial_ = nextSerial_++;
    items_.push_back(std::move(item));
}

DeferredCall& Scheduler::Defer(double delay, std::function<void()> call) {
    return Add<DeferredCall>(delay, std::move(call));
}

FloatTween& Scheduler::Float(FloatTween::Getter get, FloatTween::Setter set, float end, double duration) {
    return Add<FloatTween>(std::move(get), std::move(set), end, duration);
}

Vec2Tween& Scheduler::Vec2(Vec2Tween::Getter get, Vec2Tween::Setter set, glm::vec2 end, double duration) {
    return Add<Vec2Tween>(std::move(get), std::move(set), end, duration);
}

Vec3Tween& Scheduler::Vec3(Vec3Tween::Getter get, Vec3Tween::Setter set, glm::vec3 end, double duration) {
    return Add<Vec3Tween>(std::move(get), std::move(set), end, duration);
}

Vec4Tween& Scheduler::Vec4(Vec4Tween::Getter get, Vec4Tween::Setter set, glm::vec4 end, double duration) {
    return Add<Vec4Tween>(std::move(get), std::move(set), end, duration);
}

FloatTween& Scheduler::Counter(int from, int to, double duration, std::function<void(int)> set) {
    // There is no getter, so the start value comes from the From call below. Values are rounded to
    // the nearest integer, with halves going away from zero: 2.5 is passed on as 3.
    auto& tween = Float(nullptr, [set = std::move(set)](float value) {
        if (set) set(static_cast<int>(std::lround(value)));
    }, static_cast<float>(to), duration);
    tween.From(static_cast<float>(from));
    return tween;
}

// A binary search by serial. Erasing keeps the remaining items in order, so the list stays sorted,
// and a serial that has left it gives null.
Scheduled* Scheduler::Find(ScheduledHandle handle) const {
    if (handle.serial == 0) return nullptr;
    const auto it = std::lower_bound(items_.begin(), items_.end(), handle.serial,
                                     [](const std::unique_ptr<Scheduled>& item, std::uint64_t serial) {
                                         return item->serial_ < serial;
                                     });
    if (it == items_.end() || (*it)->serial_ != handle.serial) return nullptr;
    return it->get();
}

// An item whose target or owner has ended reads as inactive even before a step marks it done.
bool Scheduler::IsActive(ScheduledHandle handle) const {
    const Scheduled* item = Find(handle);
    return item && !item->done_ && item->watchAlive();
}

template <class Match>
int Scheduler::KillWhere(Match match, bool complete) {
    int killed = 0;
    ++walking_;
    // Anything a completion callback adds lies past this bound and survives, even under KillAll.
    const std::size_t existing = items_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        Scheduled& item = *items_[i];
        // Tested at each item's turn, so one already killed by an earlier callback in this walk is
        // neither killed nor counted twice.
        if (item.done_ || !match(item)) continue;
        item.Kill(complete);
        item.done_ = true;
        ++killed;
    }
    --walking_;
    Compact();
    return killed;
}

int Scheduler::Kill(const TweenId& id, bool complete) {
    // Without this, an empty id would match every item that was never given one.
    if (id.empty()) return 0;
    return KillWhere([&id](const Scheduled& item) { return item.id_ == id; }, complete);
}

int Scheduler::KillTarget(const void* target, bool complete) {
    if (target == nullptr) return 0;
    return KillWhere([target](const Scheduled& item) { return item.target_ == target; }, complete);
}

int Scheduler::KillAll(bool complete) {
    return KillWhere([](const Scheduled&) { return true; }, complete);
}

bool Scheduler::Kill(ScheduledHandle handle, bool complete) {
    const Scheduled* wanted = Find(handle);
    if (!wanted || wanted->done_) return false;
    // Goes through the shared walk so that erasing waits; the pointer stays valid because no item
    // is destroyed before that walk ends.
    return KillWhere([wanted](const Scheduled& item) { return &item == wanted; }, complete) > 0;
}

// Drops everything without calling Kill, so no call runs and no tween jumps to its end. Repeating
// timers are left as they are. From inside a callback the items are only marked, and go when the
// outer walk ends.
void Scheduler::Clear() {
    for (auto& item : items_) item->done_ = true;
    tweenerCapacity_ = kDefaultTweeners;
    sequenceCapacity_ = kDefaultSequences;
    Compact();
}

void Scheduler::SetCapacity(int tweeners, int sequences) {
    tweenerCapacity_ = std::max(0, tweeners);
    sequenceCapacity_ = std::max(0, sequences);
    // Reserving never shrinks the list, so a smaller capacity has no effect on memory already
    // held.
    items_.reserve(static_cast<std::size_t>(tweenerCapacity_));
}

void Scheduler::Compact() {
    if (walking_ > 0) return;
    std::erase_if(items_, [](const std::unique_ptr<Scheduled>& item) { return item->done_; });
}

int Scheduler::tweenCount() const {
    int live = 0;
    for (const auto& item : items_)
        if (!item->done_ && item->kind_ == Scheduled::Kind::Tween) ++live;
    return live;
}

int Scheduler::callCount() const {
    int live = 0;
    for (const auto& item : items_)
        if (!item->done_ && item->kind_ == Scheduled::Kind::Call) ++live;
    return live;
}

TimerHandle Scheduler::StartTimer(double interval, std::function<void()> fire, LifeWatch owner) {
    // During Update this time already includes the current frame, so a timer started by a callback
    // counts its first interval from that frame.
    return timers_.Start(unscaledTime_, interval, std::move(fire), std::move(owner));
}

void Scheduler::StopTimer(TimerHandle timer) { timers_.Stop(timer); }

bool Scheduler::IsRunning(TimerHandle timer) const { return timers_.IsRunning(timer); }

}  // namespace engine
