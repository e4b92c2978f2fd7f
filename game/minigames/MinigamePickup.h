#pragma once
// A spinning collectible on the dodge's road. When the player's car (tagged "Player") touches it,
// it bursts into confetti, flies into the car (to where the car was at that moment, in
// 1 / transitionSpeed seconds) while shrinking to nothing, and then counts one in the scene's
// GameManager. A pickup is collected once, whichever and however many of the car's colliders
// touch it; with no dodge car in the scene to fly to, it shrinks away where it lies. A play
// that ends before the flight does not count it.

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

class MinigamePickup : public engine::Behaviour {
    ENGINE_COMPONENT(MinigamePickup, engine::Behaviour)
public:
    static constexpr const char* kPlayerTag = "Player";

    float rotationSpeed = 0.0f;    // degrees per second about its own forward axis
    float transitionSpeed = 1.0f;  // the flight takes 1 / transitionSpeed seconds, > 0
    engine::Ref<engine::ParticleSystem> confettiFX;  // optional
    bool isAlreadyPickuedUp = false;  // its flight has ended and it was counted

    template <class V> void Fields(V& v) {
        v("rotationSpeed", rotationSpeed);
        v("transitionSpeed", transitionSpeed);
        v("confettiFX", confettiFX);
        v("isAlreadyPickuedUp", isAlreadyPickuedUp);
    }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Its flight has begun (or ended): later touches are ignored.
    bool collecting() const { return collecting_; }

private:
    engine::Coroutine Collect();
    bool collecting_ = false;
};
