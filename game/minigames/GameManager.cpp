/*
 * Ends the play through the Win and Lose coroutines, with _win and _lose as the flags that keep
 * the second outcome from being taken. Both outcomes turn off the player's input and start
 * SlowDownPoliceCar, while PoliceCarBase::Drive reads the same flags and stops setting the
 * velocity, so that the growing drag can take hold. A win then waits for its button, whereas a
 * loss reloads the scene by itself.
 */
#include "game/minigames/GameManager.h"

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/PoliceCar.h"
#include "game/minigames/PoliceCarMinigame1.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The play is over for the player's car: its effect hidden, its input off.
void StopPlayerCar() {
    if (PoliceCarBase* car = GameManager::PlayerCar()) {
        car->ShowParticles(false);
        car->isInputEnabled = false;
    }
}

}  // namespace

GameManager* GameManager::Find(const std::string& who) {
    engine::GameObject* tagged = engine::GameObject::FindWithTag(kTag);
    GameManager* gm = tagged ? tagged->GetComponent<GameManager>() : nullptr;
    if (!gm) engine::LogError(who + ": no GameManager on an object tagged \"GM\"");
    return gm;
}

// The result is looked up afresh on each call, so callers need no reference that could outlive the
// car.
PoliceCarBase* GameManager::PlayerCar() {
    if (PoliceCar* chase = FindObjectOfType<PoliceCar>()) return chase;
    return FindObjectOfType<PoliceCarMinigame1>();
}

void GameManager::Start() {
    // The time scale outlives scene loads: a play entered from a paused screen (the developer
    // panel holds the world at 1e-5) would otherwise never get going.
    engine::Time::SetTimeScale(1.0f);
    Show(failTextGO, false);
    Show(restartingTextGO, false);
    Show(onWinButtonObj, false);
    if (engine::Button* button = onWinButton.get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { LoadNextScene(); });
    }
    minigamePickupsCollected = 0;
}

engine::Coroutine GameManager::Win() {
    if (_win) co_return;
    if (_lose) {
        engine::Log("GameManager: the play is already lost; the win is not taken");
        co_return;
    }
    engine::Log("GameManager: the play is won with " + std::to_string(minigamePickupsCollected) + " pickup(s)");
    // The count is saved as it stands now; a pickup still in flight raises the counter later but
    // not the stored number.
    if (!minigameStringNameKey.empty())
        engine::Services::Store().SetInt(minigameStringNameKey, minigamePickupsCollected);
    StartCoroutine(SlowDownPoliceCar());
    // Clears the road around the thief. In the dodge no thief is chosen, so the traffic goes
    // altogether.
    for (AiCar* car : FindObjectsOfType<AiCar>())
        if (!car->CompareTag(AiCar::kThiefTag)) car->gameObject().SetActive(false);
    for (const engine::Ref<engine::GameObject>& object : disableOnWin) Show(object, false);
    // No co_await lies between the checks at the top and this line, so no waiting routine resumes
    // before the flag is up.
    _win = true;
    StopPlayerCar();
    Show(_winEffect, true);
    Show(onWinButtonObj, true);
    co_await engine::NextFrame{};
}

engine::Coroutine GameManager::Lose() {
    if (_win) {
        engine::Log("GameManager: the play is already won; the loss is not taken");
        co_return;
    }
    engine::Log("GameManager: the play is lost");
    StartCoroutine(SlowDownPoliceCar());
    StopPlayerCar();
    _lose = true;
    Show(_loseEffect, true);
    Show(failTextGO, true);
    co_await engine::WaitForSeconds{kRestartingTextDelay};
    Show(restartingTextGO, true);
    // The reload comes 0.5 + 1.5 = 2 seconds of game time after the loss.
    co_await engine::WaitForSeconds{kReloadDelay};
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    engine::Log("GameManager: restarting " + scene);
    engine::SceneManager::LoadScene(scene);
}

engine::Coroutine GameManager::SlowDownPoliceCar() {
    PoliceCarBase* car = PlayerCar();
    if (!car) co_return;
    // The routine keeps a reference to the body, not the car, and asks it again after each wait,
    // because the body may be gone by then; the loop then ends.
    const engine::Ref<engine::Rigidbody> body = car->rg;
    while (engine::Rigidbody* rb = body.get()) {
        // Starting from a drag of 0 and growing by 15 per second, this is reached after about 6.7
        // seconds. After a loss the reload comes first, at a drag of about 30.
        if (rb->drag > kStoppedDrag) co_return;
        co_await engine::WaitForEndOfFrame{};
        if (engine::Rigidbody* still = body.get()) still->drag += engine::Time::deltaTime() * kDragGrowth;
    }
}

void GameManager::LoadNextScene() {
    ENSURE_OR_RETURN(!sceneToLoadOnWin.empty(), "GameManager: no sceneToLoadOnWin for the win button");
    engine::Log("GameManager: leaving for " + sceneToLoadOnWin);
    engine::SceneManager::LoadScene(sceneToLoadOnWin);
}
