/*
 * Runs the dodge car's frame and its life count. LateUpdate drives the car, lets the forward ray
 * choose the speed to aim for, moves towards the lane and speed, and only then reads the drag, so
 * a newly chosen lane is acted on in the next frame. The triggers end the play or keep the
 * neighbour references that the drag step reads.
 */
#include "game/minigames/PoliceCarMinigame1.h"

#include "game/minigames/AiCar.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/SlowMotion.h"

void PoliceCarMinigame1::Start() {
    PoliceCarBase::Start();
    for (const engine::Ref<engine::Image>& heart : livesImages)
        if (engine::Image* image = heart.get()) image->sprite = heartFilled;
}

void PoliceCarMinigame1::LateUpdate() {
    if (!finished) {
        Drive();
        if (AiCar* ahead = CarAhead()) {
            if (ahead->CompareTag(AiCar::kCarTag)) {
                desiredSpeed = ahead->_speed;
                if (ahead->leftLaner) ahead->StartCoroutine(ahead->CrashedMG1());
            }
        }
    }
    // These two run before the input check, so the car still settles into its lane once swipes are
    // off.
    FollowLane();
    MoveSpeed();
    if (!isInputEnabled) return;
    ReadSwipe();
    const int direction = SwipeDirection();
    HeadFor(direction);
    if (direction > 0 && rightAiCar.get()) {
        StopTrafficBehind();
    } else if (direction < 0) {
        if (AiCar* left = leftAiCar.get()) {
            StopTrafficBehind();
            left->StartCoroutine(left->CrashedMG1());
        }
    }
}

void PoliceCarMinigame1::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(AiCar::kEndTag)) {
        isInputEnabled = false;
        StartCoroutine(SlowMotion::For());
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Win());
        return;
    }
    if (other.CompareTag(AiCar::kPassingTriggerTag)) {
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Lose());
        return;
    }
    NoteCarEntering(other);
}

void PoliceCarMinigame1::OnTriggerExit(engine::Collider& other) { NoteCarLeaving(other); }

engine::Coroutine PoliceCarMinigame1::TakeLife() {
    if (lives <= 0) co_return;  // already out of lives: nothing more to lose
    lives -= 1;
    if (lives == 0) {
        isInputEnabled = false;
        if (GameManager* manager = gm.get()) manager->StartCoroutine(manager->Lose());
    }
    // The count already lowered is the index of the heart lost: going from 5 lives to 4 blinks out
    // livesImages[4], the last one.
    const std::size_t index = static_cast<std::size_t>(lives);
    if (index >= livesImages.size() || !livesImages[index].get()) {
        engine::LogError("PoliceCarMinigame1: no heart image for life " + std::to_string(lives + 1));
        co_return;
    }
    const engine::Ref<engine::Image> heart = livesImages[index];
    const std::string looks[] = {heartEmptyWhite, heartEmpty, heartEmptyWhite, heartEmpty};
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        // The first look shows at once, so four looks take three waits, 0.3 s in all.
        if (i > 0) co_await engine::WaitForSeconds{kBlinkSeconds};
        if (engine::Image* image = heart.get()) image->sprite = looks[i];
    }
}
