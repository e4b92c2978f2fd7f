#pragma once
// A tween: changes a value from a start to an end over a duration, shaped by an ease, after an
// optional delay, on unscaled time unless set to scaled. The start is read when the delay ends
// (kinds may take a given one instead). Loops repeat the whole play: Restart jumps back to the
// start each time, Yoyo plays every second loop backwards. A finished tween lands exactly on its
// end value (the start value after an even number of yoyo loops).
//
// Kinds derive and say how to read the start (`Begin`) and how to show a progress (`Apply`).
// Setters chain: scheduler.Float(get, set, 1, 0.2).SetId("Fade").SetDelay(0.1).OnComplete(f);
// a returned reference is valid until the scheduler's next update. Keep a handle() or an id to
// reach the tween later.

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Scheduled.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween : public Scheduled {
public:
    Tween& SetId(TweenId id);
    // Killed by `target`; with a watch, it dies silently (no callbacks) once that lifetime ended.
    Tween& SetTarget(const void* target, LifeWatch watch = {});
    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // `count` plays in all; -1 loops for ever; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TimeMode mode);
    // The end is an offset from the start, added when the start is read.
    Tween& SetRelative(bool relative = true);
    // When the delay ends, after the start was read and before the first value is set.
    Tween& OnStart(std::function<void()> callback);
    // After every change of the value, the last one included.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, after the last loop (or on a kill that completes).
    Tween& OnComplete(std::function<void()> callback);

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    TimeMode timeMode() const { return timeMode_; }
    bool relative() const { return relative_; }
    bool started() const { return started_; }

protected:
    explicit Tween(double duration);

    // Reads the start value (and anything derived from it). Called once, when the delay ends.
    virtual void Begin() = 0;
    // Shows the eased progress: 0 is the start, 1 the end; Back and Elastic go outside [0,1].
    virtual void Apply(float progress) = 0;

private:
    void Step(double unscaledDt, double scaledDt) override;
    void Kill(bool complete) override;
    // Reads the start and runs OnStart; false when that callback killed the tween.
    bool StartPlaying();
    // Sets the final value and runs OnUpdate then OnComplete.
    void Finish(float linearEnd);
    void Show(float linear);

    // Seconds of one loop, never negative; 0 jumps to the end on the first step.
    double duration_;
    double delay_ = 0.0;
    Ease ease_ = kDefaultEase;
    // Plays in all, ≥ 1, or -1 for ever.
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    TimeMode timeMode_ = TimeMode::Unscaled;
    bool relative_ = false;
    // Seconds of its own time since creation, delay included.
    double elapsed_ = 0.0;
    bool started_ = false;
    std::function<void()> onStart_, onUpdate_, onComplete_;
};

}  // namespace engine
