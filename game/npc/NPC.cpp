// The enemy's shell and state machine: set-up from the spawn data, wandering between the spawn
// points of its area, chasing, the leash, the aggro of the group, distance culling. Attacks, hits
// and the death are in NPCCombat.cpp.
#include "game/npc/NPC.h"

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NPCManager.h"
#include "game/npc/NpcArea.h"
#include "game/npc/NpcCalls.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/poi/GateUnlock.h"

namespace {

// Values for the animator's locomotion parameter, not agent speeds: a walk started with kRun
// changes the gait and leaves the agent's own speed alone.
constexpr float kWalk = 0.5f;
constexpr float kRun = 1.0f;
constexpr double kStopTween = 0.1;

// Moves a canvas part: its anchored position when it has a RectTransform, else its local position.
void PlaceCanvasPart(engine::GameObject& part, glm::vec3 local) {
    if (engine::RectTransform* rect = part.GetComponent<engine::RectTransform>()) {
        // The z of `local` is dropped here, as an anchored position has just x and y.
        rect->anchoredPosition = glm::vec2(local);
        return;
    }
    part.transform().SetLocalPosition(local);
}

// Raises a canvas part by `worldUnits` of world height.
void RaiseCanvasPart(engine::GameObject& part, float worldUnits) {
    const engine::Transform* parent = part.transform().parent();
    const float scale = parent != nullptr ? parent->lossyScale().y : 1.0f;
    // Dividing by the parent's world scale turns world height into local units: 2 world units
    // under a scale of 0.02 become 100. A scale near zero or negative falls back to the plain
    // amount.
    const float by = scale > 1e-6f ? worldUnits / scale : worldUnits;
    if (engine::RectTransform* rect = part.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.y += by;
        return;
    }
    part.transform().SetLocalPosition(part.transform().localPosition() + glm::vec3(0.0f, by, 0.0f));
}

}  // namespace

void NPC::Awake() {
    NPCBase::Awake();
    Gate = FindObjectOfType<GateUnlock>();
}

// Builds the NPC from its spawn record: model first, then canvas, sensor and animator, and last
// the resting state and the chase step. A failed check returns before canBeInteractedWith is set,
// so such an NPC is passed over by the chase step and by distance culling. The caller's record is
// changed for ships.
void NPC::Init(SpawnDataNPC& data) {
    referenceSpawnData = data;
    Boss = data.isBoss;

    const NPCManager* manager = NPCManager::Instance();
    // The lookup uses the charId that came in; the ship branch rewrites charId afterwards, in both
    // the caller's record and the stored copy.
    const engine::TemplateRef* model = manager != nullptr ? manager->FindModel(data.charId) : nullptr;
    ENSURE_OR_RETURN(model != nullptr,
                     "NPC: no model table row for \"" + data.charId + "\"; " + gameObject().name() + " is not built");
    engine::GameObject* mesh = Instantiate(*model, transform().position(), glm::quat(1, 0, 0, 0), &transform());
    ENSURE_OR_RETURN(mesh != nullptr, "NPC: the model \"" + model->name + "\" of \"" + data.charId + "\" cannot be made");
    instantantiatedNpc = mesh;
    npcMesh = mesh;

    NPCCanvas* canvas = npcCanvas.get();
    // Canvas parts are optional: each is tested before use, and a missing one just skips its own
    // adjustment.
    engine::GameObject* inner = canvas != nullptr ? canvas->healthCanvas.get() : nullptr;
    if (data.npcType == NPCType::Ship) {
        npcType = NPCType::Ship;
        data.charId = data.isBoss ? NPCManager::kShipBossModel : NPCManager::kShipModel;
        referenceSpawnData.charId = data.charId;
        if (inner != nullptr) inner->transform().SetLocalScale(glm::vec3(2.0f));
        if (data.isBoss && canvas != nullptr) {
            if (engine::Image* badge = canvas->bossImage.get()) badge->gameObject().SetActive(true);
            if (inner != nullptr) {
                // Replaces the 2.0 set a few lines above for ordinary ships, so a boss ship ends
                // at 3.0 and not at 6.0.
                inner->transform().SetLocalScale(glm::vec3(3.0f));
                PlaceCanvasPart(*inner, {0.0f, 180.0f, 0.0f});
            }
            if (engine::Image* level = canvas->levelImage.get()) {
                level->transform().SetLocalScale(glm::vec3(0.8f));
                PlaceCanvasPart(level->gameObject(), {-140.0f, 42.5f, 0.0f});
            }
        }
        cannonballSpawn = mesh->GetComponentInChildren<CannonballSpawnTransform>(true);
    } else {
        npcType = NPCType::Humanoid;
        if (data.isBoss && canvas != nullptr) {
            if (engine::Image* badge = canvas->bossImage.get()) badge->gameObject().SetActive(true);
            // Relative to the canvas's present scale, unlike the ship branch, which sets fixed
            // values. A second call on the same NPC would enlarge it again.
            canvas->transform().SetLocalScale(canvas->transform().localScale() * 1.3f);
            if (inner != nullptr) RaiseCanvasPart(*inner, 2.0f);
        }
    }
    npcAttackType = data.attackType;
    // Has to come after the model is placed under this transform, because the base searches the
    // children for the rigid bodies of the ragdoll.
    if (npcType == NPCType::Humanoid) NPCBase::Init(data);

    mesh->SetActive(true);
    infrontOfNpcTrigger = mesh->GetComponentInChildren<InfrontOfNPCTrigger>(true);
    if (InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get()) sensor->SetEnabled(true);

    animationPlayer = mesh->GetComponentInChildren<engine::Animator>(true);
    canBeInteractedWith = true;
    if (engine::Animator* animator = animationPlayer.get()) {
        // The swap must precede Play below, which starts whatever _Controller holds. Later code
        // that returns to _Controller then gets the wolf's one too.
        if (data.npcEnemyType == NPCEnemyType::Wolf) _Controller = _WolfController;
        animator->SetLayerMask(ActionLayer, _ActionMask);
        animator->Play(_Controller, BaseLayer);
    }

    if (canvas != nullptr) {
        if (engine::Slider* bar = canvas->healthSlider.get()) bar->SetValue(1.0f);
        if (engine::CanvasGroup* mark = canvas->exlamationMarkCanvasGroup.get()) mark->SetAlpha(0.0f);
        if (npcType == NPCType::Ship) {
            // A ship's canvas goes 20 world units higher and takes a fixed scale of 0.03, whatever
            // scale it had before.
            canvas->transform().SetPosition(canvas->transform().position() + glm::vec3(0.0f, 20.0f, 0.0f));
            canvas->transform().SetLocalScale(glm::vec3(0.03f));
        }
    }

    // Starts out NonAgressive with its own position as destination. The first argument is false so
    // that set-up does not already look for a target.
    StopNpcAtSpot(false, true);
    RefreshWithLevelsData(data.npcLevel);
    // Cancelling first keeps a repeated Init from leaving two chase steps running. The new one
    // starts after half a second and then repeats every chaseTick.
    CancelInvoke(kChaseStep);
    InvokeRepeating(kChaseStep, 0.5f, chaseTick);
}

void NPC::Update() {
    NPCBase::Update();
    // Only a chasing boss builds up time for its special attack; the count pauses in other states
    // and keeps its value. It adds to the 15 set in NPCBase::Awake.
    if (Boss && npcState == NPCState::Chasing) timeUntilNextSpecialAttack += engine::Time::deltaTime();
}

// ---------------------------------------------------------------- walking

void NPC::GoToSpecifiedTransform(glm::vec3 movePos, float speed) {
    // Without a usable agent the walk is dropped as a whole: marker, isMoving and gait stay as
    // they were.
    engine::NavAgent* a = UsableAgent();
    if (a == nullptr) return;
    a->SetIsStopped(false);
    MoveToRandomSpotEnterTrigger* marker = moveTrigger.get();
    if (marker != nullptr) {
        // Owner and position must be in place before the marker is switched on again below, since
        // its OnTriggerEnter rejects a contact that does not match npc.
        marker->npc = this;
        marker->transform().SetPosition(movePos);
    }
    a->SetDestination(movePos);
    if (marker != nullptr) {
        // Off and on again: an NPC already touching the marker gets a fresh contact.
        marker->gameObject().SetActive(false);
        marker->gameObject().SetActive(true);
    }
    isMoving = true;
    if (npcType == NPCType::Humanoid) SetLocomotionSpeed(speed);
}

// Gathers the spawn points that still exist and picks one of them at random. The spot the NPC
// stands on is a candidate too. Null means no area or no remaining point, and callers then start
// no walk.
engine::Transform* NPC::GetRandomTransformFromNpcArea() const {
    const NpcArea* area = npcArea.get();
    if (area == nullptr) return nullptr;
    std::vector<engine::Transform*> points;
    for (const engine::Ref<engine::Transform>& p : area->spawnPoints)
        if (engine::Transform* t = p.get()) points.push_back(t);
    if (points.empty()) return nullptr;
    return points[static_cast<std::size_t>(engine::Services::RandomSource().Range(0, static_cast<int>(points.size())))];
}

void NPC::SetRandomWaypointSpotOnSpawn(NpcArea* area) {
    // The area is stored first because the picker on the next line reads npcArea.
    npcArea = area;
    if (engine::Transform* spot = GetRandomTransformFromNpcArea()) GoToSpecifiedTransform(spot->position(), kWalk);
}

// Closes one walk and schedules the next: it frees the marker, restores the wander speed, brakes,
// waits a random pause and calls GoToSpecifiedTransform, whose marker contact leads back here.
// Chasing breaks this loop.
void NPC::OnReachedTriggerTarget() {
    if (npcState == NPCState::Chasing) return;
    if (MoveToRandomSpotEnterTrigger* marker = moveTrigger.get()) marker->npc.reset();
    if (engine::NavAgent* a = agent.get()) {
        const QELGameManager* gm = QELGameManager::Instance();
        // Brings the agent back from chase speed to its defaults, scaled by the hero's multiplier:
        // a default of 4 with a multiplier of 0.5 gives 2. In open sea the present speed is kept.
        if (gm == nullptr || gm->activeArea != Area::OpenSeaWater) {
            const PlayerController* hero = gm != nullptr ? gm->pc.get() : nullptr;
            const float factor = hero != nullptr ? hero->movementMultiplier : 1.0f;
            a->speed = defaultMoveSpeed * factor;
            a->acceleration = defaultAcceleration * factor;
        }
        if (a->isOnNavMesh()) {
            // This stop lasts until GoToSpecifiedTransform or StartChasing clears it; setting the
            // velocity to zero keeps the NPC from gliding on past its spot.
            a->SetIsStopped(true);
            a->SetVelocity(glm::vec3(0.0f));
        }
    }
    if (npcType == NPCType::Humanoid) TweenLocomotionSpeed(0.0f, kStopTween);
    isMoving = false;

    // The delayed steps hold a Ref and test it when they run, because the NPC may be destroyed
    // during the pause.
    const engine::Ref<NPC> self(this);
    // Both delays carry TweenTag, so KillTaggedTweens in OnEnteredChaseBounds also cancels a walk
    // that is still waiting. Without the tag it would pull a chasing NPC back to a spawn point.
    CallLater(*this, 0.01, [self] {
        NPC* s = self.get();
        if (s == nullptr) return;
        const double pause = engine::Services::RandomSource().Range(s->delayRandomMin, s->delayRandomMax);
        if (!s->npcArea) return;
        CallLater(*s, pause, [self] {
            NPC* later = self.get();
            if (later == nullptr) return;
            if (engine::Transform* spot = later->GetRandomTransformFromNpcArea())
                later->GoToSpecifiedTransform(spot->position(), kWalk);
        }).SetId(s->TweenTag());
    }).SetId(TweenTag());
}

// Halts by making the NPC's own position the destination. The agent's stopped flag is not set, so
// ChaseEnemy, which skips stopped agents, can steer again at once. The chase decision runs last
// because it may replace the state set at the top.
void NPC::StopNpcAtSpot(bool doWeContinueChasingLogic, bool changeStateToNonAgressive) {
    if (changeStateToNonAgressive) npcState = NPCState::NonAgressive;
    if (engine::NavAgent* a = UsableAgent()) a->SetDestination(transform().position());
    if (npcType == NPCType::Humanoid) TweenLocomotionSpeed(0.0f, kStopTween);
    if (doWeContinueChasingLogic) DoWeContinueChasing();
}

// ---------------------------------------------------------------- chasing

void NPC::StartChasing() {
    NPCBase::StartChasing();
    // SetLocomotionSpeed also ends a slow-down left by StopNpcAtSpot, which would otherwise draw
    // the gait back to zero during the chase.
    if (npcType == NPCType::Humanoid) SetLocomotionSpeed(kRun);
}

// Aims the agent at where the target is now. The destination is a point and does not follow the
// target, so a moving target is tracked only as often as this runs.
void NPC::ChaseEnemy() {
    if (!canBeInteractedWith || !isAlive || npcState != NPCState::Chasing) return;
    engine::NavAgent* a = UsableAgent();
    if (a == nullptr || a->isStopped()) return;
    engine::GameObject* target = chasedObject.get();
    // The target is gone: DoWeChase picks another or sends the NPC back to wandering.
    if (target == nullptr) {
        DoWeChase();
        return;
    }
    a->SetDestination(target->transform().position());
}

// Chooses the next target in order of rank: the player inside either area trigger, then a living
// Blue NPC in the front sensor, then a living ally nearby. With none of them it calms down and
// runs to a random spot in its area.
void NPC::DoWeChase() {
    if (!isAlive) return;
    InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get();
    if (sensor != nullptr) sensor->RemoveMissing();

    // The player inside the area's bounds is the target, whatever else is near.
    const NpcArea* area = npcArea.get();
    const NpcAreaTrigger* aggro = area != nullptr ? area->blue.get() : nullptr;
    const NpcAreaTrigger* leash = area != nullptr ? area->green.get() : nullptr;
    // Either trigger is enough, so a player who has left the blue one but is still in the green
    // one remains the target. The return below also holds when there is no active player; nothing
    // changes then.
    if ((aggro != nullptr && aggro->isPlayerInTrigger) || (leash != nullptr && leash->isPlayerInTrigger)) {
        if (PlayerControllerBase* player = npc::ActivePlayer()) {
            SetChasedObject(&player->gameObject());
            StartChasing();
        }
        return;
    }

    // The nearby allies are looked at only when the sensor lists no NPC. If it lists NPCs but none
    // is Blue and alive, the search ends in the walk home.
    if (sensor != nullptr && sensor->ListsAnyNpc()) {
        for (const engine::Ref<engine::GameObject>& entry : sensor->objectsInsideTrigger) {
            engine::GameObject* object = entry.get();
            const NPCBase* other = object != nullptr ? object->GetComponent<NPCBase>() : nullptr;
            if (other != nullptr && other->npcTeam == NpcTeam::Blue && other->isAlive) {
                SetChasedObject(object);
                StartChasing();
                return;
            }
        }
    } else if (ProximityDetector* near = proximityDetector.get(); near != nullptr && !near->alliedNpcsInProximity.empty()) {
        for (const engine::Ref<AllyNPC>& entry : near->alliedNpcsInProximity) {
            AllyNPC* ally = entry.get();
            if (ally == nullptr || !ally->isAlive) continue;
            SetChasedObject(&ally->gameObject());
            if (npcAttackType == NPCAttackType::Melee) {
                StartChasing();
                return;
            }
            // A gunner already attacking keeps at that ally; a shotgunner looks further.
            if (npcAttackType == NPCAttackType::SubmachineRanged && npcState == NPCState::IsAttacking) return;
        }
    }

    engine::Log("this should be called here sometimes");
    // chasedObject keeps its old value here; the NonAgressive state is what stops ChaseEnemy from
    // following it.
    npcState = NPCState::NonAgressive;
    StopNpcAtSpot(false, true);
    const engine::Ref<NPC> self(this);
    // The delay matches the 0.1 seconds of the slow-down begun by StopNpcAtSpot, after which the
    // run sets the gait afresh.
    CallLater(*this, 0.1, [self] {
        NPC* s = self.get();
        if (s == nullptr) return;
        if (engine::Transform* spot = s->GetRandomTransformFromNpcArea()) s->GoToSpecifiedTransform(spot->position(), kRun);
    }).SetId(TweenTag());
}

// The attack routines call this when they are done. A ranged NPC with the player still in its
// sensor stays in its present state and asks again after 0.35 seconds; otherwise DoWeChase decides
// anew.
void NPC::DoWeContinueChasing() {
    if (!isAlive) return;
    const bool ranged = npcAttackType == NPCAttackType::SubmachineRanged || npcAttackType == NPCAttackType::ShotgunRanged;
    if (ranged) {
        InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get();
        // Drops entries whose objects are gone before the list is asked for the player.
        if (sensor != nullptr) sensor->RemoveMissing();
        if (sensor != nullptr && sensor->ListedPlayer() != nullptr) {
            // The player still in front: keep attacking, look again a moment later.
            const engine::Ref<NPC> self(this);
            CallLater(*this, 0.35, [self] {
                if (NPC* s = self.get()) s->DoWeContinueChasing();
            }).SetId(TweenTag());
            return;
        }
    }
    DoWeChase();
}

void NPC::OnEnteredChaseBounds(engine::GameObject* target) {
    // Cancels waiting walks and rechecks first, so that none of them fires into the chase that
    // starts below.
    KillTaggedTweens();
    // Only this NPC is given the target. Group members without one find theirs through DoWeChase
    // on their next chase step.
    chasedObject = target;
    NpcArea* area = npcArea.get();
    if (area == nullptr) {
        StartChasing();
        return;
    }
    // Walks a copy, so a change to activeNpcs during the loop cannot upset the iteration.
    const std::vector<engine::Ref<NPC>> group = area->activeNpcs;
    for (const engine::Ref<NPC>& member : group)
        if (NPC* m = member.get()) m->StartChasing();
}

void NPC::AggroOtherNPCsFromNpcArea() {
    NpcArea* area = npcArea.get();
    if (area == nullptr) return;
    const std::vector<engine::Ref<NPC>> group = area->activeNpcs;
    for (const engine::Ref<NPC>& member : group) {
        NPC* m = member.get();
        // Members already chasing or attacking are left alone, so an attack in progress is not
        // turned into a chase. No target is handed over here.
        if (m != nullptr && m->npcState == NPCState::NonAgressive) m->StartChasing();
    }
}

void NPC::OnExitedAreaBounds(engine::Transform* center) {
    (void)center;
    StopNpcAtSpot(false, true);
    const engine::Ref<NPC> self(this);
    // 0.11 seconds is just longer than the 0.1 second slow-down, so the gait has come to rest
    // before the run home begins.
    CallLater(*this, 0.11, [self] {
        NPC* s = self.get();
        if (s == nullptr) return;
        if (engine::Transform* spot = s->GetRandomTransformFromNpcArea()) s->GoToSpecifiedTransform(spot->position(), kRun);
    }).SetId(TweenTag());
}

void NPC::ClearObjectsInFront() {
    if (InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get()) sensor->objectsInsideTrigger.clear();
}

// ---------------------------------------------------------------- distance culling

namespace {

engine::GameObject* ProjectorBelow(engine::Transform& npc) {
    engine::Transform* projector = npc.FindInChildren("Projector", true);
    return projector != nullptr ? &projector->gameObject() : nullptr;
}

}  // namespace

void NPC::DisableTemporarily() {
    // Blue NPCs are exempt from distance culling, as are NPCs that are not open to interaction,
    // such as one whose model was not built.
    if (!canBeInteractedWith || npcTeam == NpcTeam::Blue) return;
    isEnabled = false;
    if (NPCCanvas* canvas = npcCanvas.get()) canvas->gameObject().SetActive(false);
    // With the agent off UsableAgent returns null, so a wander walk that comes due while the NPC
    // is hidden does nothing.
    if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
    SetEnabled(false);
    CancelInvoke(kChaseStep);
    if (engine::GameObject* projector = ProjectorBelow(transform())) projector->SetActive(false);
    if (InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get()) {
        // The sensor is wound down before it is switched off; EnableFromTemporarily starts its
        // poll again.
        sensor->Deinitialize();
        sensor->SetEnabled(false);
    }
}

void NPC::EnableFromTemporarily() {
    if (!canBeInteractedWith || npcTeam == NpcTeam::Blue) return;
    // Already on: nothing to wake, and no second chase step or sensor poll.
    if (isEnabled) return;
    isEnabled = true;
    SetEnabled(true);
    if (InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get()) {
        sensor->SetEnabled(true);
        // Any poll still scheduled is removed first, so the sensor ends up with a single one at
        // its tickRate.
        sensor->CancelInvoke(InfrontOfNPCTrigger::kPoll);
        sensor->InvokeRepeating(InfrontOfNPCTrigger::kPoll, 0.1f, sensor->tickRate);
    }
    if (NPCCanvas* canvas = npcCanvas.get()) canvas->gameObject().SetActive(true);
    if (engine::NavAgent* a = agent.get()) a->SetEnabled(true);
    CancelInvoke(kChaseStep);
    InvokeRepeating(kChaseStep, 0.1f, chaseTick);
    // Has to follow the agent's SetEnabled above, as GoToSpecifiedTransform gives up on a disabled
    // agent. A new walk is needed because one that came due during the sleep was dropped, and no
    // arrival would restart the wandering.
    if (engine::Transform* spot = GetRandomTransformFromNpcArea()) GoToSpecifiedTransform(spot->position(), kWalk);
    if (engine::GameObject* projector = ProjectorBelow(transform())) projector->SetActive(true);
}
