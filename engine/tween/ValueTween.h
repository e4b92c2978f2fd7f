#pragma once
// Tweens of a plain value through a getter and a setter: float (alpha of a canvas group, slider
// value, field of view, time scale, a material property), vec2, vec3, vec4 (a colour).

#include <cmath>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

// a at p = 0 and b at p = 1 exactly; straight line (and beyond) elsewhere.
template <class T>
T Lerp(const T& a, const T& b, float p) {
    if (p == 0.0f) return a;
    if (p == 1.0f) return b;
    return a + (b - a) * p;
}

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Without a getter the start is the value given to From (or T{} when none is).
    ValueTween(Getter get, Setter set, T end, double duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    // Starts from `start` instead of reading the getter when the delay ends.
    ValueTween& From(T start) {
        from_ = start;
        return *this;
    }

    // Valid once started.
    const T& startValue() const { return start_; }
    const T& endValue() const { return to_; }

private:
    void Begin() override {
        if (from_) start_ = *from_;
        else if (get_) start_ = get_();
        to_ = relative() ? start_ + end_ : end_;
    }
    void Apply(float progress) override {
        if (set_) set_(Lerp(start_, to_, progress));
    }

    Getter get_;
    Setter set_;
    // The end as given: absolute, or an offset when relative.
    T end_;
    std::optional<T> from_;
    // Read in Begin.
    T start_{};
    T to_{};
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<glm::vec2>;
using Vec3Tween = ValueTween<glm::vec3>;
using Vec4Tween = ValueTween<glm::vec4>;

}  // namespace engine
