#pragma once
// A function that runs once, after a delay of unscaled time, in the scheduler's phase.

#include <functional>

#include "engine/tween/Scheduled.h"

namespace engine {

class DeferredCall final : public Scheduled {
public:
    DeferredCall(double delay, std::function<void()> call);

    DeferredCall& SetId(TweenId id);
    // Killed by `target`; with a watch, it does not run once that lifetime ended.
    DeferredCall& SetTarget(const void* target, LifeWatch watch = {});
    // Does not run once `owner` ended (the behaviour that scheduled it: Behaviour::Defer binds
    // it so). Independent of the target: setting one keeps the other.
    DeferredCall& BindTo(LifeWatch owner);

    double delay() const { return delay_; }

private:
    void Step(double unscaledDt, double scaledDt) override;
    void Kill(bool complete) override;
    void Run();

    // Seconds to wait, never negative.
    double delay_;
    // Unscaled seconds this call has waited so far.
    double waited_ = 0.0;
    std::function<void()> call_;
};

}  // namespace engine
