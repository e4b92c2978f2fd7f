/*
 * Carries a tween through its delay, loops and end. Step adds the frame's time to one clock,
 * starts play once the delay is due, and works out a linear progress that Show eases and hands to
 * the derived kind's Apply. Finish and a completing Kill go through Show too, so the last value is
 * eased like the others and OnUpdate runs before OnComplete.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/time/TimeTolerance.h"

namespace engine {

Tween::Tween(double duration) : Scheduled(Kind::Tween), duration_(std::max(0.0, duration)) {}

Tween& Tween::SetId(TweenId id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target, LifeWatch watch) {
    target_ = target;
    // An unbound watch leaves one set earlier in place.
    if (watch.bound()) watch_ = std::move(watch);
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
    timeMode_ = mode;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::StartPlaying() {
    started_ = true;
    Begin();
    if (onStart_) onStart_();
    return !done_;
}

void Tween::Show(float linear) {
    Apply(Evaluate(ease_, linear));
    if (onUpdate_) onUpdate_();
}

void Tween::Finish(float linearEnd) {
    // Set before the callbacks run, so they already find the tween done.
    done_ = true;
    Show(linearEnd);
    if (onComplete_) onComplete_();
}

void Tween::Step(double unscaledDt, double scaledDt) {
    if (!watchAlive()) {
        done_ = true;
        return;
    }
    elapsed_ += timeMode_ == TimeMode::Scaled ? scaledDt : unscaledDt;
    if (!started_) {
        if (!IsDue(elapsed_, delay_)) return;
        if (!StartPlaying()) return;
    }
    // Time past the delay counts as play: delay 0.1 with elapsed 0.13 starts 0.03 in.
    const double playing = std::max(0.0, elapsed_ - delay_);
    const bool yoyo = loopType_ == LoopType::Yoyo;
    if (duration_ <= 0.0) {
        // Nothing to interpolate: a finite tween ends now; an endless one sits at its end.
        if (loops_ < 0) {
            Show(1.0f);
            return;
        }
        Finish(yoyo && loops_ % 2 == 0 ? 0.0f : 1.0f);
        return;
    }
    // The tolerance counts a loop that is a hair short as played; the remainder below can then be
    // negative, hence its clamp to 0.
    const double loopsPlayed = std::floor((playing + kDueTolerance) / duration_);
    if (loops_ >= 0 && loopsPlayed >= loops_) {
        Finish(yoyo && loops_ % 2 == 0 ? 0.0f : 1.0f);
        return;
    }
    const double inLoop = std::max(0.0, playing - loopsPlayed * duration_);
    float linear = static_cast<float>(std::min(1.0, inLoop / duration_));
    // With duration 2, 2.5 seconds of yoyo play give one loop played and 0.25 linear, mirrored to
    // 0.75.
    const bool backwards = yoyo && std::fmod(loopsPlayed, 2.0) == 1.0;
    if (backwards) linear = 1.0f - linear;
    Show(linear);
}

void Tween::Kill(bool complete) {
    if (!complete || !watchAlive()) {
        done_ = true;
        return;
    }
    // When killed during its delay, it must read its start before an end can be applied; OnStart
    // may kill it first.
    if (!started_ && !StartPlaying()) return;
    // An endless tween completes to the end of its forward play.
    const bool yoyo = loopType_ == LoopType::Yoyo;
    Finish(loops_ > 0 && yoyo && loops_ % 2 == 0 ? 0.0f : 1.0f);
}

}  // namespace engine
