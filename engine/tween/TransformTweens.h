#pragma once
// Tweens of a transform: move, rotate, look at, rotate about an axis, scale, punch, shake, jump
// and path. They work on any class with the transform's methods:
//   position() / SetPosition(glm::vec3), localPosition() / SetLocalPosition(glm::vec3),
//   rotation() / SetRotation(glm::quat), localRotation() / SetLocalRotation(glm::quat),
//   localScale() / SetLocalScale(glm::vec3), LookAt(glm::vec3 worldPoint), Watch() -> LifeWatch.
// They live in namespace engine::tween (tween::Move(scheduler, transform, end, 0.2)).
// Each tween is keyed by the transform's address (KillTarget(&transform)) and dies silently with
// it. Start values are read when the delay ends.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Services.h"
#include "engine/time/Random.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace tween {

// World: position / rotation; Local: localPosition / localRotation.
enum class Space { World, Local };

namespace detail {

template <class T>
glm::vec3 GetPosition(T& t, Space space) { return space == Space::World ? t.position() : t.localPosition(); }
template <class T>
void SetPosition(T& t, Space space, const glm::vec3& v) {
    if (space == Space::World) t.SetPosition(v);
    else t.SetLocalPosition(v);
}
template <class T>
glm::quat GetRotation(T& t, Space space) { return space == Space::World ? t.rotation() : t.localRotation(); }
template <class T>
void SetRotation(T& t, Space space, const glm::quat& q) {
    if (space == Space::World) t.SetRotation(q);
    else t.SetLocalRotation(q);
}

// Spherical interpolation the short way round; exact at 0 and 1, extrapolating outside.
inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float p) {
    if (p == 0.0f) return a;
    if (p == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, p));
}

// Height factor of a punch at linear time t in [0,1]: `swings` half waves, each smaller than the
// one before, those against the punch scaled by `elasticity`; 0 at both ends.
inline float PunchWave(float t, int swings, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float s = t * static_cast<float>(swings);
    const int swing = std::min(swings - 1, static_cast<int>(s));
    const float amplitude = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
    const float wave = std::sin(std::numbers::pi_v<float> * (s - static_cast<float>(swing)));
    return amplitude * wave * (swing % 2 == 0 ? 1.0f : -elasticity);
}

}  // namespace detail

using detail::GetPosition;
using detail::GetRotation;
using detail::SetPosition;
using detail::SetRotation;

template <class T>
class MoveTween final : public Tween {
public:
    MoveTween(T& t, Space space, glm::vec3 end, double duration)
        : Tween(duration), t_(t), space_(space), end_(end) {}

private:
    void Begin() override {
        start_ = GetPosition(t_, space_);
        to_ = relative() ? start_ + end_ : end_;
    }
    void Apply(float p) override { SetPosition(t_, space_, Lerp(start_, to_, p)); }

    T& t_;
    Space space_;
    glm::vec3 end_, start_{}, to_{};
};

// Rotation to an end rotation; or, with a look point, to the rotation that T::LookAt gives for
// that world point (worked out when the delay ends).
template <class T>
class RotateTween final : public Tween {
public:
    RotateTween(T& t, Space space, glm::quat end, double duration)
        : Tween(duration), t_(t), space_(space), end_(end) {}
    RotateTween(T& t, glm::vec3 lookPoint, double duration)
        : Tween(duration), t_(t), space_(Space::World), lookAt_(true), lookPoint_(lookPoint) {}

private:
    void Begin() override {
        start_ = GetRotation(t_, space_);
        if (lookAt_) {
            t_.LookAt(lookPoint_);
            end_ = t_.rotation();
            t_.SetRotation(start_);
        }
    }
    void Apply(float p) override { SetRotation(t_, space_, detail::Slerp(start_, end_, p)); }

    T& t_;
    Space space_;
    glm::quat end_{1, 0, 0, 0};
    bool lookAt_ = false;
    glm::vec3 lookPoint_{0.0f};
    glm::quat start_{1, 0, 0, 0};
};

// Turns by `degrees` about `axis` (world axis for World, the parent's axis for Local), any
// amount: 720 turns twice.
template <class T>
class AxisRotateTween final : public Tween {
public:
    AxisRotateTween(T& t, Space space, glm::vec3 axis, float degrees, double duration)
        : Tween(duration), t_(t), space_(space), axis_(glm::normalize(axis)), degrees_(degrees) {}

private:
    void Begin() override { start_ = GetRotation(t_, space_); }
    void Apply(float p) override {
        const glm::quat turn = glm::angleAxis(glm::radians(degrees_ * p), axis_);
        SetRotation(t_, space_, glm::normalize(turn * start_));
    }

    T& t_;
    Space space_;
    glm::vec3 axis_;
    float degrees_;
    glm::quat start_{1, 0, 0, 0};
};

template <class T>
class ScaleTween final : public Tween {
public:
    ScaleTween(T& t, glm::vec3 end, double duration) : Tween(duration), t_(t), end_(end) {}

private:
    void Begin() override {
        start_ = t_.localScale();
        to_ = relative() ? start_ + end_ : end_;
    }
    void Apply(float p) override { t_.SetLocalScale(Lerp(start_, to_, p)); }

    T& t_;
    glm::vec3 end_, start_{}, to_{};
};

// Scale pushed by `punch` and springing back to where it started.
template <class T>
class PunchScaleTween final : public Tween {
public:
    PunchScaleTween(T& t, glm::vec3 punch, double duration, int vibrato, float elasticity)
        : Tween(duration),
          t_(t),
          punch_(punch),
          swings_(std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * duration)))),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

private:
    void Begin() override { start_ = t_.localScale(); }
    void Apply(float p) override { t_.SetLocalScale(start_ + punch_ * detail::PunchWave(p, swings_, elasticity_)); }

    T& t_;
    glm::vec3 punch_;
    // Half waves over the duration, ≥ 1.
    int swings_;
    float elasticity_;
    glm::vec3 start_{};
};

enum class ShakeKind { Position, Rotation };

// Local position (or local rotation, strength in degrees) jolted to random offsets and back to
// where it started. `vibrato` is jolts per second, `randomness` (0–180 degrees) how far each
// jolt's direction may stray from straight back; with `fadeOut` the jolts shrink to nothing.
template <class T>
class ShakeTween final : public Tween {
public:
    ShakeTween(T& t, ShakeKind kind, glm::vec3 strength, double duration, int vibrato, float randomness,
               bool fadeOut, Random& random)
        : Tween(duration),
          t_(t),
          kind_(kind),
          strength_(strength),
          jolts_(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)))),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut),
          random_(random) {}

private:
    void Begin() override {
        if (kind_ == ShakeKind::Position) startPosition_ = t_.localPosition();
        else startRotation_ = t_.localRotation();
        // offsets_[0] and offsets_[jolts_] are the rest position; the jolts lie between.
        offsets_.assign(static_cast<std::size_t>(jolts_) + 1, glm::vec3(0.0f));
        glm::vec3 direction = random_.onUnitSphere();
        for (int k = 1; k < jolts_; ++k) {
            if (k > 1) {
                const float stray = glm::radians(random_.Range(-randomness_, randomness_));
                direction = glm::angleAxis(stray, random_.onUnitSphere()) * -direction;
            }
            const float size = fadeOut_ ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(jolts_) : 1.0f;
            offsets_[static_cast<std::size_t>(k)] = direction * strength_ * size;
        }
    }
    void Apply(float p) override {
        const float s = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(jolts_);
        const int k = std::min(jolts_ - 1, static_cast<int>(s));
        const glm::vec3 offset = Lerp(offsets_[k], offsets_[k + 1], s - static_cast<float>(k));
        if (kind_ == ShakeKind::Position) t_.SetLocalPosition(startPosition_ + offset);
        else t_.SetLocalRotation(glm::normalize(startRotation_ * glm::quat(glm::radians(offset))));
    }

    T& t_;
    ShakeKind kind_;
    glm::vec3 strength_;
    // Jolts over the duration, ≥ 2.
    int jolts_;
    float randomness_;
    bool fadeOut_;
    Random& random_;
    glm::vec3 startPosition_{};
    glm::quat startRotation_{1, 0, 0, 0};
    std::vector<glm::vec3> offsets_;
};

// Moves to `end` in `jumps` hops of height `power` (along the space's up axis); the hops add to
// the straight line, so the last one lands exactly on `end`.
template <class T>
class JumpTween final : public Tween {
public:
    JumpTween(T& t, Space space, glm::vec3 end, float power, int jumps, double duration)
        : Tween(duration), t_(t), space_(space), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

private:
    void Begin() override {
        start_ = GetPosition(t_, space_);
        to_ = relative() ? start_ + end_ : end_;
    }
    void Apply(float p) override {
        glm::vec3 at = Lerp(start_, to_, p);
        if (p > 0.0f && p < 1.0f) {
            const float s = p * static_cast<float>(jumps_);
            const float hop = s - std::floor(s);
            at.y += 4.0f * power_ * hop * (1.0f - hop);
        }
        SetPosition(t_, space_, at);
    }

    T& t_;
    Space space_;
    glm::vec3 end_;
    float power_;
    int jumps_;
    glm::vec3 start_{}, to_{};
};

// Flies along a Catmull-Rom curve from the world position where it starts through `points`,
// at constant speed. With `lookAhead` > 0 it faces the point that much progress further on.
template <class T>
class PathTween final : public Tween {
public:
    PathTween(T& t, std::vector<glm::vec3> points, double duration, int resolution, float lookAhead)
        : Tween(duration), t_(t), points_(std::move(points)), resolution_(resolution), lookAhead_(lookAhead) {}

    const PathCurve& curve() const { return curve_; }

private:
    void Begin() override {
        std::vector<glm::vec3> through;
        through.reserve(points_.size() + 1);
        through.push_back(t_.position());
        through.insert(through.end(), points_.begin(), points_.end());
        curve_ = PathCurve(std::move(through), resolution_);
    }
    void Apply(float p) override {
        const glm::vec3 at = curve_.PointAt(p);
        t_.SetPosition(at);
        if (lookAhead_ <= 0.0f) return;
        const glm::vec3 ahead = curve_.PointAt(std::min(1.0f, p + lookAhead_));
        const glm::vec3 d = ahead - at;
        if (glm::dot(d, d) > 1e-10f) t_.LookAt(ahead);
    }

    T& t_;
    std::vector<glm::vec3> points_;
    int resolution_;
    float lookAhead_;
    PathCurve curve_;
};

namespace detail {

template <class K, class T, class... Args>
K& Make(Scheduler& scheduler, T& t, Args&&... args) {
    K& tween = scheduler.Add<K>(t, std::forward<Args>(args)...);
    tween.SetTarget(&t, t.Watch());
    return tween;
}

}  // namespace detail

// --- The calls the game makes. Each returns the tween for chaining (SetId, SetDelay, …).

template <class T>
Tween& Move(Scheduler& s, T& t, glm::vec3 end, double duration) {
    return detail::Make<MoveTween<T>>(s, t, Space::World, end, duration);
}
template <class T>
Tween& LocalMove(Scheduler& s, T& t, glm::vec3 end, double duration) {
    return detail::Make<MoveTween<T>>(s, t, Space::Local, end, duration);
}
template <class T>
Tween& Rotate(Scheduler& s, T& t, glm::quat end, double duration) {
    return detail::Make<RotateTween<T>>(s, t, Space::World, end, duration);
}
template <class T>
Tween& LocalRotate(Scheduler& s, T& t, glm::quat end, double duration) {
    return detail::Make<RotateTween<T>>(s, t, Space::Local, end, duration);
}
// Turns (world rotation, short way) to face `worldPoint` as T::LookAt would.
template <class T>
Tween& LookAt(Scheduler& s, T& t, glm::vec3 worldPoint, double duration) {
    return detail::Make<RotateTween<T>>(s, t, worldPoint, duration);
}
// Turns by `degrees` (any amount, 450 passes a full turn) about `axis`: Local turns
// localRotation about the parent's axis, World turns rotation about the world axis.
template <class T>
Tween& RotateAxis(Scheduler& s, T& t, glm::vec3 axis, float degrees, double duration, Space space = Space::Local) {
    return detail::Make<AxisRotateTween<T>>(s, t, space, axis, degrees, duration);
}
template <class T>
Tween& Scale(Scheduler& s, T& t, glm::vec3 end, double duration) {
    return detail::Make<ScaleTween<T>>(s, t, end, duration);
}
// Pushes the local scale by `punch` and springs back: about `vibrato` half swings per second
// (at least one, out and back); `elasticity` in [0,1] is how far the swings go past the start.
template <class T>
Tween& PunchScale(Scheduler& s, T& t, glm::vec3 punch, double duration, int vibrato = 10, float elasticity = 1.0f) {
    return detail::Make<PunchScaleTween<T>>(s, t, punch, duration, vibrato, elasticity);
}
// Jolts the local position about `vibrato` times per second within `strength` on each axis and
// comes back to rest where it started; `randomness` in degrees, `fadeOut` shrinks the jolts.
template <class T>
Tween& ShakePosition(Scheduler& s, T& t, double duration, glm::vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true, Random& random = Services::RandomSource()) {
    return detail::Make<ShakeTween<T>>(s, t, ShakeKind::Position,
                                                                 strength, duration, vibrato, randomness, fadeOut,
                                                                 random);
}
template <class T>
Tween& ShakeRotation(Scheduler& s, T& t, double duration, glm::vec3 strengthDegrees, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true, Random& random = Services::RandomSource()) {
    return detail::Make<ShakeTween<T>>(s, t, ShakeKind::Rotation,
                                                                 strengthDegrees, duration, vibrato, randomness,
                                                                 fadeOut, random);
}
// Moves to `end` in `jumps` hops `power` high; lands exactly on `end`.
template <class T>
Tween& Jump(Scheduler& s, T& t, glm::vec3 end, float power, int jumps, double duration) {
    return detail::Make<JumpTween<T>>(s, t, Space::World, end, power, jumps, duration);
}
template <class T>
Tween& LocalJump(Scheduler& s, T& t, glm::vec3 end, float power, int jumps, double duration) {
    return detail::Make<JumpTween<T>>(s, t, Space::Local, end, power, jumps, duration);
}
// Flies at constant speed along a Catmull-Rom curve from the world position at the start
// through `points` (world positions). `resolution`: samples per segment measuring the curve;
// `lookAhead` > 0: faces the point that much progress further along (0.1 = a tenth of the path).
template <class T>
Tween& Path(Scheduler& s, T& t, std::vector<glm::vec3> points, double duration, int resolution = 10,
            float lookAhead = 0.0f) {
    return detail::Make<PathTween<T>>(s, t, std::move(points), duration, resolution,
                                                                lookAhead);
}

}  // namespace tween
}  // namespace engine
