#pragma once
// The minigames' lane camera (tagged "CF"): it trails the player's car along the road at a fixed
// height and distance, eases sideways towards the car's lane (8.5 % of the way per frame, from
// x = 0 at the start), and plays its tilt animation when a lane change starts. Once the chase car
// has rammed (`finished`) it stops moving along the road and only eases sideways.

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"

class CamFollower : public engine::Behaviour {
    ENGINE_COMPONENT(CamFollower, engine::Behaviour)
public:
    static constexpr const char* kTag = "CF";
    static constexpr float kEase = 0.085f;  // share of the way to the car per frame

    engine::Ref<engine::Transform> target;  // the player's car
    float height = 0.0f;                    // the camera's y at the start
    float Offsite = 0.0f;                   // offset along z from the car
    glm::vec3 hLerp{0.0f};                  // the smoothed position; only its x is used
    glm::vec3 vLerp{0.0f};                  // the car's last position while it drives; only its z is used
    engine::Ref<engine::Animator> ani;      // the tilt animations: triggers "1" (to the right lane) and "-1"
    int d = 0;                              // the last lane-change direction passed to Slide

    template <class V> void Fields(V& v) {
        v("target", target);
        v("height", height);
        v("Offsite", Offsite);
        v("hLerp", hLerp);
        v("vLerp", vLerp);
        v("ani", ani);
        v("d", d);
    }
    static void Bind(engine::ComponentBinding<CamFollower>& b) {
        b.Method("Slide", &CamFollower::Slide);
        b.ExecutionOrder(100);  // after the cars have moved in the frame
    }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // A lane change towards `dir` (1: the right lane, -1: the left): fires the tilt trigger named
    // by the direction when it differs from the last one. Called every frame while a swipe is in
    // force, so the trigger fires once per change of direction.
    void Slide(int dir);
};
