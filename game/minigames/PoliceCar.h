#pragma once
// The chase's police car: swerve into the thief's car among the traffic before it escapes. It
// follows the speed of a traffic car in its ray (4.6 units ahead) and rams the thief when the ray
// meets it; a drag towards a car alongside rams that car at once, the thief or not. A ram stops
// the traffic behind, sets the rammed car's crash going (which wins or loses the play 0.2 s
// later) and ends the car's own driving (`finished`). Reaching the end of the road, or the
// thief's passing trigger, loses.

#include "game/minigames/PoliceCarBase.h"

class PoliceCar : public PoliceCarBase {
    ENGINE_COMPONENT(PoliceCar, PoliceCarBase)
public:
    template <class V> void Fields(V& v) {
        HeadFields(v);
        DrivingFields(v);
        TailFields(v);
    }

    // Late in the frame: drive and cast the ray (until finished), follow the lane, move the
    // speed, then read and apply the swipe while input is on.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The ram on `target`: the traffic behind stops, this car slows to nothing and is finished,
    // and the target's crash begins.
    void Ram(AiCar& target);
};
