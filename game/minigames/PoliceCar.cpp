/*
 * Runs the chase car's frame: drive, react to the car ahead, ease towards the lane and the wanted
 * speed, then turn the swipe into a lane change or a ram. Ram raises finished, which shuts off
 * driving and further rams. The trigger callbacks report losses and keep the references to the
 * cars alongside that the swipe uses.
 */
#include "game/minigames/PoliceCar.h"

#include "game/minigames/AiCar.h"
#include "game/minigames/GameManager.h"

void PoliceCar::LateUpdate() {
    if (!finished) {
        Drive();
        engine::Collider* hit = nullptr;
        if (AiCar* ahead = CarAhead(&hit)) {
            // CarAhead fills hit whenever it returns a car, so hit is not null here.
            if (hit->CompareTag(AiCar::kCarTag)) desiredSpeed = ahead->_speed;
            else if (hit->CompareTag(AiCar::kThiefTag) && !finished) Ram(*ahead);
        }
    }
    FollowLane();
    MoveSpeed();
    if (!isInputEnabled) return;
    ReadSwipe();
    const int direction = SwipeDirection();
    HeadFor(direction);
    AiCar* alongside = direction > 0 ? rightAiCar.get() : direction < 0 ? leftAiCar.get() : nullptr;
    // Has to follow HeadFor, which puts desiredSpeed back to startSpeed; the other way round,
    // Ram's zero would be overwritten at once.
    if (alongside && !finished) Ram(*alongside);
}

void PoliceCar::Ram(AiCar& target) {
    StopTrafficBehind();
    desiredSpeed = 0.0f;
    target.StartCoroutine(target.Crashed(transform().position()));
    finished = true;
}

void PoliceCar::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(AiCar::kEndTag)) {
        isInputEnabled = false;
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Lose());
        return;
    }
    if (other.CompareTag(AiCar::kPassingTriggerTag)) {
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Lose());
        return;
    }
    NoteCarEntering(other);
}

void PoliceCar::OnTriggerExit(engine::Collider& other) { NoteCarLeaving(other); }
