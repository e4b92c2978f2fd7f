/*
 * Start records each part's rest pose. LateUpdate then walks the animator's layers, states and
 * clips, sums what ClipOffset gives for each by weight, and sets the part to its rest pose plus
 * that sum. Since the pose is rebuilt from rest_ each frame, offsets do not pile up. rest_ and
 * parts are matched by index, so nothing is posed while their sizes differ. ClipOffset depends
 * only on its arguments, and a new clip needs just a new branch there.
 */
#include "game/player/control/FigurePose.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

// 1 at the clip's start falling to 0 at `until` (a kick that settles).
float Settle(float t, float until) { return 1.0f - std::clamp(t / until, 0.0f, 1.0f); }

PartOffset Turn(float x, float y = 0.0f, float z = 0.0f) { return {{x, y, z}, {0, 0, 0}}; }
PartOffset Shift(glm::vec3 p) { return {{0, 0, 0}, p}; }

}  // namespace

PartOffset FigurePose::ClipOffset(const std::string& clip, const std::string& part, float t) {
    if (clip == "Idle") {
        const float breath = std::sin(kTwoPi * t);
        if (part == "Hips") return Shift({0, 0.02f * breath, 0});
        if (part == "Torso") return Turn(2.0f * breath);
        // The arms mirror each other: ArmL moves between -2 and -6 degrees about z, ArmR between 2
        // and 6.
        if (part == "ArmL") return Turn(0, 0, -4.0f - 2.0f * breath);
        if (part == "ArmR") return Turn(0, 0, 4.0f + 2.0f * breath);
        return {};
    }
    if (clip == "Run") {
        // One cycle is two steps: the legs swing against each other, the arms against the legs.
        const float swing = std::sin(kTwoPi * t);
        // The doubled frequency lifts the hips once per step: 0 at t = 0, 0.06 at 0.25, 0 at 0.5
        // and 0.06 again at 0.75.
        if (part == "Hips") return Shift({0, 0.06f * (1.0f - std::cos(2.0f * kTwoPi * t)) * 0.5f, 0});
        if (part == "LegL") return Turn(40.0f * swing);
        if (part == "LegR") return Turn(-40.0f * swing);
        if (part == "ArmL") return Turn(-35.0f * swing);
        if (part == "ArmR") return Turn(35.0f * swing);
        if (part == "Torso" || part == "Head") return Turn(8.0f);
        return {};
    }
    if (clip == "Walk") {
        // The run's stride, shorter and without the lean: an NPC strolling between its spawn points.
        const float swing = std::sin(kTwoPi * t);
        if (part == "Hips") return Shift({0, 0.03f * (1.0f - std::cos(2.0f * kTwoPi * t)) * 0.5f, 0});
        if (part == "LegL") return Turn(25.0f * swing);
        if (part == "LegR") return Turn(-25.0f * swing);
        if (part == "ArmL") return Turn(-18.0f * swing);
        if (part == "ArmR") return Turn(18.0f * swing);
        return {};
    }
    if (clip == "Shoot") {
        // The right arm starts at -105 degrees, passes -97.5 at t = 0.25 and holds -90 from 0.5
        // on.
        const float kick = Settle(t, 0.5f);
        if (part == "ArmR") return Turn(-90.0f - 15.0f * kick);
        if (part == "ArmL") return Turn(-35.0f);
        if (part == "Torso") return Turn(-3.0f * kick);
        return {};
    }
    if (clip == "ShotgunShoot") {
        const float kick = Settle(t, 0.6f);
        if (part == "ArmR") return Turn(-85.0f - 25.0f * kick);
        if (part == "ArmL") return Turn(-75.0f - 20.0f * kick, 0, 12.0f);
        if (part == "Torso" || part == "Head") return Turn(-8.0f * kick);
        return {};
    }
    if (clip == "Interact") {
        // Wind up over the head, strike down through the hit (about a third of the way), recover.
        float arm = 0.0f;
        // The three pieces must meet at their borders or the arm would jump: -150 degrees at t =
        // 0.25, 30 at 0.45 and back to 0 at 1. Halfway down the strike, at 0.35, it is at -60.
        if (t < 0.25f) arm = -150.0f * (t / 0.25f);
        else if (t < 0.45f) arm = -150.0f + 180.0f * ((t - 0.25f) / 0.2f);
        else arm = 30.0f * (1.0f - (t - 0.45f) / 0.55f);
        // The twist shares the arm's time borders so both move together: -15 degrees at 0.25, 15
        // at 0.45, 0 at 1.
        const float twist = t < 0.25f ? -15.0f * (t / 0.25f) : (t < 0.45f ? -15.0f + 30.0f * ((t - 0.25f) / 0.2f)
                                                                          : 15.0f * (1.0f - (t - 0.45f) / 0.55f));
        if (part == "ArmR") return Turn(arm);
        if (part == "Torso") return Turn(0, twist, 0);
        return {};
    }
    if (clip == "Rock") {
        // Both waves complete whole cycles between t = 0 and 1, so the clip loops without a jump.
        if (part == "Hull") return Turn(1.5f * std::sin(2.0f * kTwoPi * t + 1.0f), 0, 3.0f * std::sin(kTwoPi * t));
        return {};
    }
    if (clip == "CannonFire") {
        // The cannon is fully back, 0.6 units, at t = 0.1, then returns evenly: 0.3 at 0.55 and 0
        // at 1.
        const float back = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
        if (part == "Cannon") return Shift({0, 0, -0.6f * back});
        return {};
    }
    return {};
}

void FigurePose::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    rest_.clear();
    for (const FigurePart& p : parts) {
        Rest r;
        if (const engine::Transform* t = p.part.get()) {
            r.position = t->localPosition();
            r.rotation = t->localRotation();
        }
        // An empty part still gets a default entry, which keeps the indices of rest_ and parts
        // aligned.
        rest_.push_back(r);
    }
}

void FigurePose::LateUpdate() {
    const engine::Animator* a = animator.get();
    if (a == nullptr || !a->isActiveAndEnabled() || rest_.size() != parts.size()) return;
    const std::vector<engine::AnimatorLayerPose> pose = a->Pose();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::Transform* t = parts[i].part.get();
        if (t == nullptr) continue;
        const std::string& name = parts[i].bodyPart;
        PartOffset total;
        for (std::size_t layer = 0; layer < pose.size(); ++layer) {
            const float weight = a->BodyPartWeight(static_cast<int>(layer), name);
            if (weight <= 0.0f) continue;
            for (const engine::AnimatorStatePose& state : pose[layer].states) {
                for (const engine::AnimatorClipPose& clip : state.clips) {
                    // The weights multiply: layer 1, state 0.5 and clip 0.5 turn a 40 degree swing
                    // into 10.
                    const float w = weight * state.weight * clip.weight;
                    if (w <= 0.0f) continue;
                    const PartOffset o = ClipOffset(clip.clip, name, clip.time);
                    total.euler += o.euler * w;
                    total.position += o.position * w;
                }
            }
        }
        // When no clip acts on the part, the total is zero and it returns to its rest pose.
        t->SetLocalPosition(rest_[i].position + total.position);
        // The offset stands on the right so that it turns about the part's own axes; swapped, it
        // would turn about the parent's.
        t->SetLocalRotation(rest_[i].rotation * glm::quat(glm::radians(total.euler)));
    }
}
