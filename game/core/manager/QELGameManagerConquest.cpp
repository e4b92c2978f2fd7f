// The game manager's area conquest with its slow-motion camera show, and the camera and
// navigation helpers the shows and the NPCs use.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/manager/SceneSpecifics.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/StorageKeys.h"
#include "game/npc/NPC.h"
#include "game/services/GooglePlayReviewPrompt.h"
#include "game/ui/canvas/CanvasManager.h"

namespace {

// The slow motion: down to this time scale.
constexpr float kSlowTimeScale = 0.2f;
// The two slow-downs and the restore run one after another: 0 to 0.4 s, 1.5 to 1.7 s, then 2.8 to
// 3.3 s. Keep these windows apart, since each tween writes the same time scale.
constexpr double kSlowDown = 0.4;
constexpr double kSecondSlowDownAt = 1.5;
constexpr double kSecondSlowDown = 0.2;
// The restore: from this time scale back to the normal one, starting this long into the show.
constexpr float kRestoreFrom = 0.1f;
// With its 0.5 s the restore ends at 3.3 s, inside the shorter show of 4 s, so control returns in
// a world back at its normal speed.
constexpr double kRestoreAt = 2.0 + 0.8;
constexpr double kRestore = 0.5;
constexpr double kCelebrationAt = 2.0;

void TweenTimeScale(float from, float to, double duration, double delay) {
    engine::Scheduler::Main()
        .Float([] { return engine::Time::timeScale(); }, [](float v) { engine::Time::SetTimeScale(v); }, to, duration)
        .From(from)
        .SetDelay(delay);
}

}  // namespace

void QELGameManager::OnAreaConquered(NPC* killedNpc) {
    if (activeArea == Area::OpenSeaWater || activeArea == Area::Dungeon1 || activeArea == Area::Dungeon2 ||
        alreadyPlayedAnimationForConquering)
        return;
    // Set before any of the show is queued, so a second call during it returns above and starts no
    // competing tweens.
    alreadyPlayedAnimationForConquering = true;

    if (PlayerProfile* profile = PlayerProfile::Instance()) {
        const std::string key = StorageKeys::AreaConquered(activeArea);
        // Without an attribute list known stays false and the key is added. An area conquered on
        // an earlier visit is found here, so the list gets no duplicate and nothing is saved.
        bool known = false;
        if (profile->player.attributes) {
            for (const AttributeData& entry : profile->player.attributes->values) known = known || entry.key == key;
        }
        if (!known) {
            profile->AddAttributeAttributeDataKey(key);
            // Saved as it is added: a run that ends during the show keeps the conquest.
            profile->SavePlayerProfile();
        }
    }

    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas != nullptr) canvas->ShowOrHideAllUi(true);
    // Must come before the midpoint becomes the target below: this call also sets the rig's target
    // and would replace it with cameraTargetForThisPoi.
    ZoomInCameraCustomValues({0.0f, 12.0f, -12.0f}, {0.0f, 0.0f, 7.0f}, 0.8f);
    PlayerControllerBase* player = pcBase.get();
    if (player != nullptr) player->isControllable = false;

    const float startScale = engine::Time::timeScale();
    // Both slow-downs start from the scale read before either ran, so the second repeats the drop
    // from, say, 1 to 0.2 instead of starting at 0.2.
    TweenTimeScale(startScale, kSlowTimeScale, kSlowDown, 0.0);
    TweenTimeScale(startScale, kSlowTimeScale, kSecondSlowDown, kSecondSlowDownAt);

    engine::GameObject* center = engine::GameObject::Create("Center");
    // The camera centres between the player and the NPC's mesh: x 2 and x 6 give 4. Without a mesh
    // the NPC's own position counts; with only one of the two present that one is the centre, and
    // with neither the origin.
    glm::vec3 middle = player != nullptr ? player->transform().position() : glm::vec3(0.0f);
    if (killedNpc != nullptr) {
        const engine::GameObject* mesh = killedNpc->npcMesh.get();
        const glm::vec3 npcAt = mesh != nullptr ? mesh->transform().position() : killedNpc->transform().position();
        middle = player != nullptr ? (middle + npcAt) * 0.5f : npcAt;
    }
    center->transform().SetPosition(middle);
    if (CameraFollow* rig = cameraFollow.get()) rig->target = &center->transform();

    // The time scale comes back at the same moment whatever became of the killed NPC (it may be
    // hidden or gone by then): the show never leaves the world in slow motion.
    TweenTimeScale(kRestoreFrom, globalTimescale, kRestore, kRestoreAt);

    SceneSpecifics* specifics = SceneSpecifics::Instance();
    engine::GameObject* celebration = specifics != nullptr ? specifics->onConquerGameObject.get() : nullptr;
    if (celebration != nullptr) {
        const engine::Ref<engine::GameObject> celebrationRef(celebration);
        // The reference is resolved again when the call runs, so a celebration object destroyed in
        // the meantime is skipped.
        CallLater(*this, kCelebrationAt, [celebrationRef] {
            if (engine::GameObject* c = celebrationRef.get()) {
                engine::Time::SetFixedDeltaTime(0.02f);
                c->SetActive(true);
            }
        });
    }

    const engine::Ref<engine::GameObject> centerRef(center);
    const double showSeconds = celebration != nullptr ? kConquestShowWithCelebrationSeconds : kConquestShowSeconds;
    // Zooming back first moves the rig's target off the midpoint object, which is destroyed
    // further down. pcBase is read anew, so control goes to whichever player is active at the end
    // of the show.
    CallLater(*this, showSeconds, [this, centerRef] {
        ZoomInCameraCustomValues({0.0f, 30.0f, -20.0f}, {0.0f, 0.0f, 5.0f}, 0.5f);
        if (PlayerControllerBase* p = pcBase.get()) p->isControllable = true;
        if (CanvasManager* c = CanvasManager::Instance()) c->ShowOrHideAllUi(false);
        conqueredAnimationIsOver = true;
        if (engine::GameObject* middlePoint = centerRef.get()) Destroy(middlePoint);
        if (activeArea == Area::Area2) {
            engine::PreferenceStore& store = engine::Services::Store();
            const std::string key = StorageKeys::RatingPromptShown(Area::Area2);
            // The stored key limits the rating prompt to one attempt, even across runs.
            if (!store.HasKey(key)) {
                if (GooglePlayReviewPrompt* review = GooglePlayReviewPrompt::Instance()) review->InitViaEvent();
                store.SetInt(key, 1);
            }
        }
    });
}

void QELGameManager::ZoomInCameraCustomValues(glm::vec3 targetOffset, glm::vec3 targetOffsetOfTarget, float duration) {
    CameraFollow* rig = cameraFollow.get();
    if (rig == nullptr) return;
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    scheduler.Vec3([rig] { return rig->offset; }, [rig](glm::vec3 v) { rig->offset = v; }, targetOffset, duration)
        .SetTarget(rig, rig->Watch());
    scheduler
        .Vec3([rig] { return rig->offsetOfTarget; }, [rig](glm::vec3 v) { rig->offsetOfTarget = v; },
              targetOffsetOfTarget, duration)
        .SetTarget(rig, rig->Watch());
    // The target switches at once, while the two offsets are still gliding.
    rig->target = cameraTargetForThisPoi;
}

glm::vec3 QELGameManager::RandomNavSphere(glm::vec3 origin, float dist, int layermask) {
    // The result can lie up to twice dist from origin: with dist 5 the random point is 5 away, and
    // the mesh point found may be another 5 beyond it.
    const glm::vec3 point = origin + engine::Services::RandomSource().onUnitSphere() * dist;
    const engine::NavMeshHit hit = engine::NavMesh::SamplePosition(point, dist, layermask);
    return hit.hit ? hit.position : origin;
}
