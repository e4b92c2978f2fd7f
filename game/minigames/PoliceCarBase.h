#pragma once
// What the two player police cars share: the chase's PoliceCar and the dodge's
// PoliceCarMinigame1 each derive from it and run their own frame from its steps.
//
// The car runs forward on its own along a two-lane road laid along the world z axis, towards -z
// (so "behind" the car is a larger z). Its one input is a horizontal drag across the screen, in
// screen widths: 0.15 of the width to the right sends the car to the right lane (x = -2.5), as
// far to the left to the left lane (x = +2.5). The last drag stays in force after the finger
// lifts, until the next press. In the window the arrow keys and A/D give a whole-width drag.
//
// Its trigger tells it which traffic car is alongside: one on its right (a smaller x) or on its
// left (a larger x). A car within kSameLane of its own x is in its lane, ahead or behind it, and
// not alongside: that one is for the forward ray.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/CamFollower.h"
#include "game/minigames/GameManager.h"

class PoliceCarBase : public engine::Behaviour {
public:
    static constexpr float kRightLane = -2.5f;  // world x of the lane a drag to the right goes to
    static constexpr float kLeftLane = 2.5f;
    static constexpr float kSwipe = 0.15f;      // screen widths a drag needs to change lanes
    static constexpr float kLaneFollow = 0.1f;  // share of the way to the lane per frame
    static constexpr float kSpeedChange = 30.0f;  // units per second per second towards desiredSpeed
    static constexpr float kSameLane = 1.0f;    // |dx| up to this is the car's own lane
    static constexpr const char* kRaycastChild = "Raycast";

    std::vector<engine::Ref<engine::GameObject>> tutorialUI;  // the swipe hint, hidden at the first press
    engine::Ref<engine::ParticleSystem> particles;             // shown at the start, hidden at the end
    glm::vec2 calculateAxis{0.0f};  // the current drag, in screen widths (both axes by the width)
    float slidDis = 0.2f;           // nothing reads it
    float _speed = 0.0f;            // forward speed now, units per second (content: the cruising speed)
    engine::Ref<AiCar> rightAiCar;  // the traffic car alongside on the right; empty when none
    engine::Ref<AiCar> leftAiCar;   // on the left
    bool finished = false;          // the car has rammed: it no longer drives itself nor casts its ray
    bool isInputEnabled = false;    // swipes are read (set at the start, cleared at the end)
    engine::Ref<GameManager> gm;    // the object tagged "GM"
    float checkDist = 4.6f;         // the forward ray's length
    engine::Ref<engine::Rigidbody> rg;
    float startSpeed = 0.0f;        // the cruising speed, _speed at the start
    float desiredSpeed = 0.0f;      // the speed _speed moves towards
    bool _slide = false;            // nothing reads it
    bool slided = false;            // nothing reads it
    float pos = 0.0f;               // the x of the lane the car is heading for
    engine::Ref<CamFollower> cf;    // the object tagged "CF"
    engine::Ref<engine::Transform> raycastPoint;  // the child "Raycast": the ray's origin and direction
    glm::vec2 startPos{0.0f};       // pointer position at the press, screen pixels
    glm::vec2 curentPos{0.0f};      // pointer position now

    // Looks up the body, the camera, the scene manager and the ray's child; sets the world's
    // gravity to (0, -10, 0) for the rest of the run.
    void Awake() override;
    // Input on, cruising speed, the lane it starts in, particles shown.
    void Start() override;

    void ShowParticles(bool shown);

    // Moves _speed towards `sp` by the frame time times 30 (nothing calls it).
    void SetSpeed(float sp);

protected:
    PoliceCarBase() = default;

    template <class V> void HeadFields(V& v) {
        v("tutorialUI", tutorialUI);
        v("particles", particles);
    }
    template <class V> void DrivingFields(V& v) {
        v("calculateAxis", calculateAxis);
        v("slidDis", slidDis);
        v("_speed", _speed);
        v("rightAiCar", rightAiCar);
        v("leftAiCar", leftAiCar);
        v("finished", finished);
        v("isInputEnabled", isInputEnabled);
    }
    template <class V> void TailFields(V& v) {
        v("gm", gm);
        v("checkDist", checkDist);
        v("rg", rg);
        v("startSpeed", startSpeed);
        v("desiredSpeed", desiredSpeed);
        v("_slide", _slide);
        v("slided", slided);
        v("pos", pos);
        v("cf", cf);
        v("raycastPoint", raycastPoint);
        v("startPos", startPos);
        v("curentPos", curentPos);
    }

    // The body's velocity = forward times _speed, until the play is lost or won.
    void Drive();
    // The first traffic collider (not a trigger, not this car's) the forward ray meets within
    // checkDist, with its car; null when none.
    AiCar* CarAhead(engine::Collider** hit = nullptr) const;
    // The x a tenth of the way to `pos`; _speed a step towards desiredSpeed.
    void FollowLane();
    void MoveSpeed();
    // The drag since the last press (or a key), in screen widths.
    void ReadSwipe();
    // A drag at or past the threshold: heads for that lane (-1 left, +1 right, 0 none), tilts the
    // camera and cruises again.
    int SwipeDirection() const;
    void HeadFor(int direction);
    // Every traffic car behind this one (larger z) stops where it is.
    void StopTrafficBehind() const;
    // Trigger bookkeeping shared by both cars: a traffic car entering the trigger takes the side
    // it is on; leaving, it is forgotten. True when `other` was a traffic car.
    bool NoteCarEntering(engine::Collider& other);
    void NoteCarLeaving(engine::Collider& other);
};
