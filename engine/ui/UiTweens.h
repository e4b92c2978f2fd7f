#pragma once
// Tweens of UI values on the scheduler (unscaled time unless set otherwise), bound to the
// widget: a tween whose widget is destroyed dies with it.

#include "engine/tween/Scheduler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

namespace engine {

inline FloatTween& FadeCanvasGroup(CanvasGroup& group, float alpha, double duration,
                                   Scheduler& scheduler = Scheduler::Main()) {
    FloatTween& t = scheduler.Float([&group] { return group.alpha; }, [&group](float a) { group.SetAlpha(a); },
                                    alpha, duration);
    t.SetTarget(&group, group.Watch());
    return t;
}

inline FloatTween& TweenSliderValue(Slider& slider, float value, double duration,
                                    Scheduler& scheduler = Scheduler::Main()) {
    FloatTween& t = scheduler.Float([&slider] { return slider.value(); }, [&slider](float v) { slider.SetValue(v); },
                                    value, duration);
    t.SetTarget(&slider, slider.Watch());
    return t;
}

}  // namespace engine
