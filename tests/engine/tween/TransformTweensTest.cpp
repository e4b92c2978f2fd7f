/*
 * Runs the transform tweens against a plain struct and compares the values they leave with results
 * worked out separately. Each test makes a Scheduler, starts tweens through the functions in
 * engine::tween, and steps Update by hand, so time moves only when the test says so. The tweens
 * write through the setters of FakeTransform, and the checks read its fields directly. Tests that
 * loop until tweenCount is 0 rely on a finished tween being removed by the Update that ends it.
 * End positions are compared exactly, while rotations and samples taken along the way get a
 * tolerance.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Ease;
using engine::Scheduler;
namespace tween = engine::tween;

// Stands in for the transform: world and local values kept apart so a test sees which one a
// tween changed. LookAt turns +Z towards the point.
struct FakeTransform {
    glm::vec3 worldPosition{0.0f}, local{0.0f}, scale{1.0f};
    // Quaternions are given w first, so both start as the identity rotation.
    glm::quat worldRotation{1, 0, 0, 0}, localRot{1, 0, 0, 0};
    glm::vec3 lookedAt{0.0f};
    // Ends together with the struct, which is how a tween holding a watch learns that its
    // transform is gone.
    engine::Lifetime life;

    glm::vec3 position() const { return worldPosition; }
    void SetPosition(glm::vec3 p) { worldPosition = p; }
    glm::vec3 localPosition() const { return local; }
    void SetLocalPosition(glm::vec3 p) { local = p; }
    glm::quat rotation() const { return worldRotation; }
    void SetRotation(glm::quat q) { worldRotation = q; }
    glm::quat localRotation() const { return localRot; }
    void SetLocalRotation(glm::quat q) { localRot = q; }
    glm::vec3 localScale() const { return scale; }
    void SetLocalScale(glm::vec3 s) { scale = s; }
    // Keeps the point as well as turning, so the path test can check where the tween looked. The
    // point must differ from worldPosition, because a zero vector cannot be normalised.
    void LookAt(glm::vec3 point) {
        lookedAt = point;
        worldRotation = glm::quatLookAtLH(glm::normalize(point - worldPosition), glm::vec3(0, 1, 0));
    }
    engine::LifeWatch Watch() const { return life.Watch(); }
};

// Same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    const float d = std::abs(glm::dot(a, b));
    // The dot product is the cosine of half the angle between the rotations, so this tolerance
    // accepts a difference of about half a degree.
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

// Passes the same step as real and as scaled time, as in a world running at normal speed.
void RunFrames(Scheduler& s, int frames, double dt) {
    for (int f = 0; f < frames; ++f) s.Update(dt, dt);
}

TEST(TransformTweens, MoveChangesOnlyItsSpaceAndRelativeAddsToTheStart) {
    Scheduler s;
    FakeTransform t;
    t.worldPosition = {1, 1, 1};
    t.local = {5, 0, 0};
    // Both tweens run at once on one transform, so a write to the wrong space would spoil the
    // other result. The world move is half way from 1 to 3 at 0.5 s, and the relative local move
    // ends at (5, 0, 0) + (0, 75, 0).
    tween::Move(s, t, {3, 1, 1}, 1.0).SetEase(Ease::Linear);
    tween::LocalMove(s, t, {0, 75, 0}, 1.0).SetRelative();
    s.Update(0.5, 0.5);
    EXPECT_FLOAT_EQ(t.worldPosition.x, 2.0f);
    s.Update(0.5, 0.5);
    EXPECT_EQ(t.worldPosition, glm::vec3(3, 1, 1));
    EXPECT_EQ(t.local, glm::vec3(5, 75, 0));
}

TEST(TransformTweens, RelativeAxisRotationPassesThreeHundredSixtyDegrees) {
    Scheduler s;
    FakeTransform t;
    const glm::vec3 up(0, 1, 0);
    const glm::quat start = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    t.localRot = start;
    // 450 degrees is a full turn plus 90. Blending only between the start and end rotations would
    // turn just 90 degrees, so every 45 degree step is checked along the way.
    tween::RotateAxis(s, t, up, 450.0f, 1.0).SetEase(Ease::Linear);
    for (int f = 1; f <= 10; ++f) {
        s.Update(0.1, 0.1);
        // The turn is multiplied on the left, so it goes about the parent's up axis and not about
        // the axis tilted by the starting rotation.
        const glm::quat expected = glm::angleAxis(glm::radians(45.0f * f), up) * start;
        EXPECT_TRUE(SameRotation(t.localRot, expected)) << "at " << 45 * f << " degrees";
    }
    EXPECT_TRUE(SameRotation(t.localRot, glm::angleAxis(glm::radians(90.0f), up) * start));
    EXPECT_TRUE(SameRotation(t.worldRotation, glm::quat(1, 0, 0, 0))) << "a local turn moved the world rotation";
}

TEST(TransformTweens, RotateTakesTheShortWayAndLookAtEndsFacingThePoint) {
    Scheduler s;
    FakeTransform t;
    const glm::vec3 up(0, 1, 0);
    tween::Rotate(s, t, glm::angleAxis(glm::radians(-90.0f), up), 1.0).SetEase(Ease::Linear);
    s.Update(0.5, 0.5);
    // Half of the short way is -45 degrees; the long way round would stand at +135 here.
    EXPECT_TRUE(SameRotation(t.worldRotation, glm::angleAxis(glm::radians(-45.0f), up)));
    s.Update(0.5, 0.5);

    // The reference is turned at once by LookAt from the same position, which gives the rotation
    // the tween has to reach after its 10 frames of 0.02 s.
    FakeTransform reference;
    reference.worldPosition = t.worldPosition = {1, 0, 1};
    reference.LookAt({4, 2, -3});
    tween::LookAt(s, t, {4, 2, -3}, 0.2);
    RunFrames(s, 10, 0.02);
    EXPECT_TRUE(SameRotation(t.worldRotation, reference.worldRotation));
}

// One jump: power is the height of a hop above the straight line from start to end, and jumps is
// the number of hops. Start and end must differ in x or z, since progress is measured
// horizontally.
struct JumpCase {
    const char* name;
    bool local;
    glm::vec3 start, end;
    float power;
    int jumps;
    double duration, dt;
    Ease ease;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class TransformJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(TransformJump, HopsAboveTheLineAndLandsExactlyOnTheEnd) {
    const JumpCase& c = GetParam();
    Scheduler s;
    FakeTransform t;
    // Aliases the position the jump is expected to move, so the measuring below is the same for
    // world and local jumps.
    glm::vec3& position = c.local ? t.local : t.worldPosition;
    position = c.start;
    auto& jump = c.local ? tween::LocalJump(s, t, c.end, c.power, c.jumps, c.duration)
                         : tween::Jump(s, t, c.end, c.power, c.jumps, c.duration);
    jump.SetEase(c.ease);
    float highestAboveLine = 0.0f;
    int landings = 0;
    float previousLift = 0.0f;
    bool rising = true;
    // Runs until the tween removes itself, because the duration need not be a whole number of
    // frames: 0.37 s at 240 frames per second is 88.8.
    while (s.tweenCount() > 0) {
        s.Update(c.dt, c.dt);
        // Progress along the line from the horizontal distance covered.
        const float across = glm::length(glm::vec2(position.x - c.start.x, position.z - c.start.z));
        const float total = glm::length(glm::vec2(c.end.x - c.start.x, c.end.z - c.start.z));
        const float p = across / total;
        // Takes the height of the straight line at this progress away from y, so a climb or drop
        // between the end points does not count as part of the hop.
        const float lift = position.y - (c.start.y + (c.end.y - c.start.y) * p);
        highestAboveLine = std::max(highestAboveLine, lift);
        if (rising && lift < previousLift) rising = false;
        // A hop is counted when the lift grows again after falling. The last landing has no rise
        // after it, so three hops give two landings here, hence the + 1 in the check.
        if (!rising && lift > previousLift) { rising = true; ++landings; }
        previousLift = lift;
    }
    EXPECT_EQ(position, c.end) << "not exactly on the end point";
    // Frames seldom fall exactly on the top of a hop, so the highest sample may miss the power by
    // a tenth.
    EXPECT_NEAR(highestAboveLine, c.power, 0.1f * c.power);
    EXPECT_EQ(landings + 1, c.jumps) << "hops between the start and the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformJump,
    ::testing::Values(JumpCase{"OneJump", false, {0, 0, 0}, {3.3f, 1.7f, -2.9f}, 5.0f, 1, 0.25, 1.0 / 60.0, Ease::OutQuad},
                      JumpCase{"ThreeJumpsInOutSine", false, {-1, 2, 0.5f}, {7.1f, -0.3f, 9.9f}, 2.0f, 3, 0.37,
                               1.0 / 240.0, Ease::InOutSine},
                      JumpCase{"LocalStack", true, {0, 0, 0}, {0.01f, 0.45f, 0.0f}, 2.0f, 1, 0.35, 1.0 / 60.0,
                               Ease::Linear}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTweens, PathPassesThroughItsPointsAtEvenSpeed) {
    const std::vector<glm::vec3> points{{5, 0, 0}, {5, 0, 5}, {0, 3, 5}};
    // The transform starts at the origin, so the origin goes in front of the points to rebuild the
    // curve that the tween is expected to follow.
    engine::PathCurve curve({{0, 0, 0}, points[0], points[1], points[2]}, 10);
    for (std::size_t i = 0; i < curve.points().size(); ++i) {
        const glm::vec3 at = curve.PointAt(curve.ProgressAtPoint(i));
        EXPECT_LT(glm::length(at - curve.points()[i]), 1e-4f) << "misses point " << i;
    }
    // Equal progress steps cover (nearly) equal lengths.
    float shortest = 1e9f, longest = 0.0f;
    for (int k = 0; k < 100; ++k) {
        // Measures the straight distance between neighbouring samples. Corners shorten it
        // slightly, so the longest step may exceed the shortest by up to a fifth.
        const float step = glm::length(curve.PointAt((k + 1) / 100.0f) - curve.PointAt(k / 100.0f));
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest / shortest, 1.2f) << "not walked at constant speed";

    Scheduler s;
    FakeTransform t;
    // With linear ease and 1000 frames of 1 ms, the progress at frame f is f / 1000, and the tween
    // should look 0.1 further along the curve.
    tween::Path(s, t, points, 1.0, 10, 0.1f).SetEase(Ease::Linear);
    std::vector<float> closest(points.size(), 1e9f);
    for (int f = 1; f <= 1000; ++f) {
        s.Update(0.001, 0.001);
        for (std::size_t i = 0; i < points.size(); ++i)
            closest[i] = std::min(closest[i], glm::length(t.worldPosition - points[i]));
        // From frame 900 on the look-ahead reaches the end of the curve, so only earlier frames
        // are compared.
        if (f < 900) {
            const glm::vec3 ahead = curve.PointAt(std::min(1.0f, f / 1000.0f + 0.1f));
            ASSERT_LT(glm::length(t.lookedAt - ahead), 0.05f) << "frame " << f;
        }
    }
    // Frames land near a point more often than on it, so a small gap is allowed; only the last
    // point has to be hit exactly.
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(closest[i], 0.02f) << "point " << i;
    EXPECT_EQ(t.worldPosition, points.back());
}

TEST(TransformTweens, PunchSpringsBackToTheStartScale) {
    struct Case { int vibrato; float elasticity; };
    // Covers a springy punch, one with no vibrato, and one with no elasticity. The last two must
    // never go below the starting scale.
    for (const Case c : {Case{10, 1.0f}, Case{0, 1.0f}, Case{5, 0.0f}}) {
        SCOPED_TRACE(c.vibrato);
        Scheduler s;
        FakeTransform t;
        t.scale = {1, 1, 1};
        tween::PunchScale(s, t, {2, 2, 2}, 1.0, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        // Both begin at the starting scale, so smallest stays exactly 1 unless the scale really
        // drops under it.
        float largest = 1.0f, smallest = 1.0f;
        while (s.tweenCount() > 0) {
            s.Update(0.005, 0.005);
            largest = std::max(largest, t.scale.x);
            smallest = std::min(smallest, t.scale.x);
        }
        // A punch of 2 on a scale of 1 peaks at 3; the margin allows for a peak that falls between
        // two frames.
        EXPECT_NEAR(largest, 3.0f, 0.01f) << "the first swing reaches the punch";
        if (c.elasticity == 0.0f || c.vibrato == 0) {
            EXPECT_EQ(smallest, 1.0f) << "swung back past the start";
        } else {
            EXPECT_LT(smallest, 1.0f);
        }
        EXPECT_EQ(t.scale, glm::vec3(1, 1, 1));
    }
}

TEST(TransformTweens, ShakeStaysWithinItsStrengthAndComesToRest) {
    // Builds a new generator, scheduler and transform for each run, so the seed is the only thing
    // that can change the trail.
    auto shake = [](std::uint32_t seed) {
        engine::Random random(seed);
        Scheduler s;
        FakeTransform t;
        t.local = {100, 50, 0};
        tween::ShakePosition(s, t, 1.0, {10, 10, 10}, 10, 90.0f, true, random);
        std::vector<glm::vec3> trail;
        while (s.tweenCount() > 0) {
            s.Update(0.01, 0.01);
            trail.push_back(t.local);
        }
        return trail;
    };
    const auto trail = shake(7);
    float farthest = 0.0f;
    for (const glm::vec3& p : trail) {
        const glm::vec3 offset = p - glm::vec3(100, 50, 0);
        // The strength limits each axis separately. The whole offset may be longer, up to about
        // 17.3 when all three axes stand at 10.
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), 10.0f + 1e-4f);
        farthest = std::max(farthest, glm::length(offset));
    }
    EXPECT_GT(farthest, 3.0f) << "barely shook";
    EXPECT_EQ(trail.back(), glm::vec3(100, 50, 0));
    EXPECT_EQ(shake(7), trail) << "the same seed must shake the same way";
    EXPECT_NE(shake(8), trail);
}

TEST(TransformTweens, KilledByTheirTransformAndSilentOnceItIsGone) {
    Scheduler s;
    FakeTransform kept, other;
    bool completed = false;
    tween::Scale(s, kept, {0, 0, 0}, 1.0);
    tween::Move(s, other, {1, 0, 0}, 1.0);
    // No target was set by hand: the tween functions register the transform's address, which is
    // enough for KillTarget to find the scale tween and leave the move of the other transform
    // alone.
    EXPECT_EQ(s.KillTarget(&kept, true), 1);
    EXPECT_EQ(kept.scale, glm::vec3(0, 0, 0));
    EXPECT_EQ(s.tweenCount(), 1);

    // Held on the heap so that it can be destroyed while its tween is half way.
    auto doomed = std::make_unique<FakeTransform>();
    tween::Move(s, *doomed, {9, 9, 9}, 1.0).OnComplete([&] { completed = true; });
    s.Update(0.5, 0.5);
    doomed.reset();  // its tween holds a reference; the watch keeps it from being used
    // Both moves would end in this step. The one on the living transform does, while the orphaned
    // one is dropped without calling its completion callback.
    s.Update(0.5, 0.5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.worldPosition, glm::vec3(1, 0, 0));
    EXPECT_EQ(s.tweenCount(), 0);
}

}  // namespace
