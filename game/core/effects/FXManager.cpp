/*
 * Plays one-off sounds and throws pickups out of a point, using the templates and clips set on the
 * scene's object. A spawned pickup is scaled, turned at random, sent on a short jump to a random
 * landing spot and kept disabled until a delayed call switches it on.
 */
#include "game/core/effects/FXManager.h"

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/player/carry/PickupBase.h"
#include "game/player/control/PlayerControllerBase.h"

void FXManager::PlaySoundFX(const std::string& audioClipToPlay, float volume) {
    const PlayerProfile* profile = PlayerProfile::Instance();
    // A missing profile or missing settings count as sound off. This test comes before the source
    // check, so an absent audioSource is reported only when a sound would really play.
    if (profile == nullptr || !profile->player.gameSettings || !profile->player.gameSettings->isSFX) return;
    engine::Log("PlaySoundFX:" + audioClipToPlay);
    const engine::AudioSource* source = audioSource.get();
    ENSURE_OR_RETURN(source, "FXManager: no audioSource to play " + audioClipToPlay + " on");
    engine::AudioSource::PlayCopy(*source, audioClipToPlay, volume, &transform());
}

std::string FXManager::RandomSwordSound() const {
    if (swordSound.empty()) return {};
    // The pick is used as an index unchecked, so it relies on Range leaving out its upper end:
    // three clips give 0, 1 or 2.
    const int pick = engine::Services::RandomSource().Range(0, static_cast<int>(swordSound.size()));
    return swordSound[static_cast<size_t>(pick)];
}

void FXManager::SpawnPickupsAtPosition(const engine::TemplateRef& droppableObj, int count, glm::vec3 worldPosition,
                                       float randomStrength, float timeForPickupToActivate, bool shouldGoToInventory,
                                       int amountToGive) {
    if (count <= 0) return;
    bool onShip = false;
    if (QELGameManager* gm = QELGameManager::Instance()) {
        const PlayerControllerBase* player = gm->pcBase.get();
        // The null test keeps two empty references from comparing equal and passing for a player
        // on the ship.
        onShip = player != nullptr && player == gm->pcBoat.get();
    }
    engine::Random& random = engine::Services::RandomSource();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* pickup = Instantiate(droppableObj, worldPosition, glm::quat(1, 0, 0, 0));
        // Every round uses the same template, so one failure ends the whole batch.
        if (pickup == nullptr) return;
        engine::Transform& t = pickup->transform();
        glm::vec3 scale = t.localScale() * 1.25f;
        // Multiplies with the 1.25 above: on the ship a pickup is 5.625 times its template's
        // scale.
        if (onShip) scale *= 4.5f;
        t.SetLocalScale(scale);
        glm::vec3 euler = t.eulerAngles();
        euler.y = random.Range(0.0f, 360.0f);
        t.SetEulerAngles(euler);
        // With randomStrength 2 the landing spot lies within 2 units of the origin along x and z,
        // in a square rather than a circle.
        const glm::vec3 landing = worldPosition + glm::vec3(random.Range(-randomStrength, randomStrength), 0.1f,
                                                            random.Range(-randomStrength, randomStrength));
        engine::tween::Jump(engine::Scheduler::Main(), t, landing, 5.0f, 1, 0.25);
        if (PickupBase* base = pickup->GetComponent<PickupBase>()) {
            base->SetEnabled(false);
            base->shouldGoToInventory = shouldGoToInventory;
            base->amountToGive = amountToGive;
            // The pickup may be destroyed before the delay ends, so the callback holds a Ref and
            // checks it instead of keeping the raw pointer.
            engine::Ref<PickupBase> later = base;
            CallLater(*this, timeForPickupToActivate, [later] {
                if (PickupBase* p = later.get()) p->SetEnabled(true);
            });
        }
    }
}

engine::GameObject* FXManager::SpawnRewardPrefab(glm::vec3 posSpawn) {
    return Instantiate(rewardPrefab, posSpawn, glm::quat(1, 0, 0, 0));
}
