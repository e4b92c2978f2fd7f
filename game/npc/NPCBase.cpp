/*
 * Gives NPCs their common body: health, the switch into chasing, the gait, three attack routines
 * and the corpse. An attack plays its clip and schedules its hits or shots, then calls
 * DoWeContinueChasing, which decides what comes next and may lead to another attack. Shots run
 * through AimPoint and FireBullet, which sets up a pooled bullet that then flies by itself.
 * Delayed work outlives the call that started it, so what it touches has to be tested again when
 * it runs. Tweens tagged with TweenTag can be cancelled together through KillTaggedTweens.
 */
#include "game/npc/NPCBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectPool.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/DamagePlayerOnCollision.h"
#include "game/npc/MoveToTransform.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcCalls.h"
#include "game/npc/NpcMarkers.h"
#include "game/player/control/PlayerControllerBase.h"

namespace {

constexpr const char* kSpeedParameter = "Speed";
constexpr float kAttackFade = 0.1f;
constexpr float kMeleeSpeed = 1.75f;
constexpr float kRangedSpeed = 2.5f;
// Where a melee clip lands its hit, in clip time.
constexpr float kMeleeHitTime = 0.25f;
constexpr int kBurstShots = 5;
// Five shots at this spacing leave at 0, 0.2, 0.4, 0.6 and 0.8 seconds.
constexpr double kBurstInterval = 0.2;
constexpr int kPellets = 5;
constexpr double kPelletDelay = 0.2;
constexpr float kBulletLife = 2.0f;
// Both ranged times count from the start of the attack. In a burst the last shot leaves at 0.8,
// the normal animation returns at 1.0 and the next decision falls at 1.25, so raising the shot
// count or spacing means moving these too.
constexpr double kRangedRecovery = 1.0;
constexpr double kRangedDone = 1.25;
// Counted from the end of the melee clip, or from the swing itself when there is no animator.
constexpr double kMeleeDone = 0.5;
constexpr double kAlertCooldown = 12.0;

}  // namespace

void NPCBase::Awake() {
    if (engine::NavAgent* a = agent.get()) {
        a->speed = defaultMoveSpeed;
        a->acceleration = defaultAcceleration;
    }
    // The count starts at 15 and not at zero; NPC::Update adds to it while a boss chases.
    timeUntilNextSpecialAttack = 15.0f;
    canShowAlertIndicator = true;
}

void NPCBase::Init(SpawnDataNPC& data) {
    (void)data;
    if (npcType != NPCType::Humanoid) return;
    // Cleared first so that a second call does not list the same bodies twice.
    ragdollRbs.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        // The main body is left out: Ragdollify releases just the limbs listed here.
        if (body != mainRb.get()) ragdollRbs.emplace_back(body);
    }
}

void NPCBase::Update() {
    // Death is noticed here and not in TakeDamage, so it comes with the next update after the
    // fatal hit. OnDie is called again on later updates while health stays at or below zero.
    if (health <= 0.0f) OnDie();
}

void NPCBase::OnDestroy() {
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    // Tweens can be registered under the transform, under this component or under the tag, so all
    // three are cleared before the object goes away.
    scheduler.KillTarget(&transform());
    scheduler.KillTarget(this);
    KillTaggedTweens();
    CancelInvoke(kChaseStep);
}

// The instance id makes the tag differ between NPCs: instance 42 gets "NPC#42", and killing its
// tweens leaves its neighbours' alone.
engine::TweenId NPCBase::TweenTag() const { return engine::TweenId("NPC#" + std::to_string(instanceId())); }

void NPCBase::KillTaggedTweens() { engine::Scheduler::Main().Kill(TweenTag()); }

// Returns the agent only while it is enabled and on the nav mesh. Callers take null to mean that
// no movement order can be given now, and skip the order.
engine::NavAgent* NPCBase::UsableAgent() const {
    engine::NavAgent* a = agent.get();
    if (a == nullptr || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return nullptr;
    return a;
}

void NPCBase::StartChasing() {
    engine::NavAgent* a = agent.get();
    if (a == nullptr) return;
    const bool ranged = npcAttackType == NPCAttackType::SubmachineRanged || npcAttackType == NPCAttackType::ShotgunRanged;
    // A ranged NPC that already chases is left as it is. A melee NPC passes through again, which
    // sets the same values once more; the alert is held back by its own cooldown.
    if (ranged && npcState == NPCState::Chasing) return;
    AlertIndicator();
    engine::Log("NPC :: StartChasing");
    npcState = NPCState::Chasing;
    if (engine::NavAgent* usable = UsableAgent()) usable->SetIsStopped(false);
    // Set even when the agent is not usable at the moment, so the chase speed is in force once it
    // is.
    a->speed = agentChaseSpeed;
}

// An object that is inactive in the scene counts as no target. Losing the target also resets the
// state, but a valid one does not start the chase: the caller does that with StartChasing.
void NPCBase::SetChasedObject(engine::GameObject* target) {
    if (target == nullptr) {
        npcState = NPCState::NonAgressive;
    } else if (!target->activeInHierarchy()) {
        npcState = NPCState::NonAgressive;
        target = nullptr;
    }
    chasedObject = target;
}

void NPCBase::AlertIndicator() {
    NPCCanvas* canvas = npcCanvas.get();
    if (canvas == nullptr || !canShowAlertIndicator) return;
    // The cooldown starts before the mark is looked up, so repeated StartChasing calls show the
    // alert at most once in 12 seconds.
    canShowAlertIndicator = false;
    CallLater(*this, kAlertCooldown, [this] { canShowAlertIndicator = true; });
    engine::CanvasGroup* mark = canvas->exlamationMarkCanvasGroup.get();
    if (mark == nullptr) return;
    const engine::Ref<engine::CanvasGroup> markRef(mark);
    // Fades in for 0.2 seconds, holds for 0.5 and fades out for 0.2. That 0.9 seconds ends long
    // before the cooldown does, so two alerts do not fight over the alpha.
    engine::FadeCanvasGroup(*mark, 1.0f, 0.2).OnComplete([markRef] {
        if (engine::CanvasGroup* m = markRef.get()) engine::FadeCanvasGroup(*m, 0.0f, 0.2).SetDelay(0.5);
    });
}

void NPCBase::RefreshHpBar() {
    NPCCanvas* canvas = npcCanvas.get();
    if (canvas == nullptr) return;
    // The bar takes a fraction: 30 of 120 health gives 0.25. A maximum of zero shows an empty bar
    // instead of dividing by zero.
    if (engine::Slider* bar = canvas->healthSlider.get()) bar->SetValue(maxHealth > 0.0f ? health / maxHealth : 0.0f);
    if (engine::CanvasGroup* group = canvas->canvasGroup.get()) group->SetAlpha(1.0f);
}

void NPCBase::TakeDamage(float damage) {
    // Health may drop below zero; Update treats that like zero.
    health -= damage;
    RefreshHpBar();
}

void NPCBase::GetMeshRenderers(float delay) {
    CallLater(*this, delay, [this] {
        engine::GameObject* model = npcMesh.get();
        if (model == nullptr) return;
        for (engine::MeshRenderer* renderer : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // Renderers already listed are skipped, so calling this again adds just the new ones.
            // A duplicate would get two fading tweens per material in ChangeToGrey.
            if (std::find(meshRenderers.begin(), meshRenderers.end(), engine::Ref<engine::MeshRenderer>(renderer)) ==
                meshRenderers.end())
                meshRenderers.emplace_back(renderer);
        }
    });
}

void NPCBase::KnockbackEffect() {
    PlayerControllerBase* player = npc::ActivePlayer();
    if (player == nullptr) return;
    // The push points from the player to the NPC: with the player 4 units away on the negative x
    // side, the NPC shifts 0.75 along positive x in 0.05 seconds.
    const glm::vec3 away = npc::NormalizedOrZero(transform().position() - player->transform().position());
    engine::tween::LocalMove(engine::Scheduler::Main(), transform(), 0.75f * away, 0.05)
        .SetRelative(true)
        .SetEase(engine::Ease::InSine);
}

engine::GameObject* NPCBase::PlayerInFront() const {
    const InfrontOfNPCTrigger* sensor = infrontOfNpcTrigger.get();
    return sensor != nullptr ? sensor->ListedPlayer() : nullptr;
}

// ---------------------------------------------------------------- locomotion parameter

float NPCBase::LocomotionSpeed() const {
    // Reading and writing use the same test for a usable controller, so a tween reads back what it
    // wrote whether the value lives in the animator or in speedWithoutAnimator_.
    if (const engine::Animator* a = ModelAnimator(); a != nullptr && a->controllerAsset() != nullptr)
        return a->GetFloat(kSpeedParameter);
    return speedWithoutAnimator_;
}

void NPCBase::SetLocomotionSpeed(float speed) {
    // A running tween has to end first, or its next step would overwrite the value set here.
    engine::Scheduler::Main().Kill(locomotionTween_);
    locomotionTween_ = {};
    SetLocomotionParameter(speed);
}

// The bare write, without touching the tween. TweenLocomotionSpeed steps through this one, because
// SetLocomotionSpeed would kill the very tween that calls it.
void NPCBase::SetLocomotionParameter(float speed) {
    if (engine::Animator* a = ModelAnimator(); a != nullptr && a->controllerAsset() != nullptr) {
        a->SetFloat(kSpeedParameter, speed);
        return;
    }
    speedWithoutAnimator_ = speed;
}

void NPCBase::TweenLocomotionSpeed(float to, double seconds) {
    const engine::Ref<NPCBase> self(this);
    engine::Scheduler& scheduler = engine::Scheduler::Main();
    // One gait tween at a time: the new one starts from the present value and replaces the one
    // before.
    scheduler.Kill(locomotionTween_);
    engine::Tween& tween = scheduler.Float([self] { return self ? self->LocomotionSpeed() : 0.0f; },
                                           [self](float v) {
                                               if (NPCBase* s = self.get()) s->SetLocomotionParameter(v);
                                           },
                                           to, seconds);
    // The tag lets KillTaggedTweens end the slow-down together with the waiting walks, and Watch
    // ties the tween to this component.
    tween.SetId(TweenTag()).SetTarget(this, Watch());
    locomotionTween_ = tween.handle();
}

// ---------------------------------------------------------------- attack routines

void NPCBase::MeleeAttack(engine::Animator* animator, int layer, const std::string& clip,
                          const std::string& controller) {
    // The clip drives this attack: a callback inside it deals the damage, and its end brings back
    // the normal animation and leads to the next decision. Nothing here sets npcState.
    const engine::Ref<NPCBase> self(this);
    if (animator == nullptr) {
        // A model without an animator swings at once and is done half a second later.
        DoDamage();
        CallLater(*this, kMeleeDone, [self] {
            if (NPCBase* s = self.get()) s->DoWeContinueChasing();
        });
        return;
    }
    const engine::Ref<engine::Animator> animatorRef(animator);
    engine::AnimatorPlayback run = animator->Play(clip, layer, kAttackFade, kMeleeSpeed, engine::Animator::kFromStart);
    run.AddCallback(kMeleeHitTime, [self] {
        if (NPCBase* s = self.get()) s->DoDamage();
    });
    // The animator and the NPC are tested separately, since either may be gone by the time the
    // clip ends.
    run.OnEnd([self, animatorRef, layer, controller] {
        if (engine::Animator* a = animatorRef.get()) {
            a->Play(controller, layer);
            a->FadeLayerWeight(layer, 1.0f, kAttackFade);
        }
        if (NPCBase* s = self.get()) {
            CallLater(*s, kMeleeDone, [self] {
                if (NPCBase* later = self.get()) later->DoWeContinueChasing();
            });
        }
    });
}

// Fires a burst of five single shots. They are all scheduled now, but each takes its aim when it
// fires, so the burst follows a target that moves. The state is IsAttacking for the duration.
void NPCBase::SubmachineAttack(engine::Animator* animator, int layer, const std::string& clip,
                               const std::string& controller, const engine::TemplateRef& bullet,
                               engine::GameObject* target, bool isShootingPlayer) {
    npcState = NPCState::IsAttacking;
    // Against the player the NPC turns to chasedObject, and `target` is used only against other
    // NPCs.
    FaceTarget(isShootingPlayer ? chasedObject.get() : target);
    if (animator != nullptr) animator->Play(clip, layer, kAttackFade, kRangedSpeed, engine::Animator::kFromStart);

    const engine::Ref<NPCBase> self(this);
    const engine::Ref<engine::GameObject> targetRef(target);
    for (int i = 0; i < kBurstShots; ++i) {
        bulletCount = 1;
        CallLater(*this, kBurstInterval * i, [self, bullet, targetRef, isShootingPlayer] {
            NPCBase* s = self.get();
            // A shooter that died before the shot takes it no more.
            if (s == nullptr || !s->isAlive) return;
            glm::vec3 aim;
            // No collider to aim at means this shot is skipped; the later ones still try.
            if (!s->AimPoint(targetRef.get(), isShootingPlayer, aim)) return;
            s->FireBullet(bullet, s->ShotOrigin(), aim, 0.5f, isShootingPlayer);
        });
    }
    const engine::Ref<engine::Animator> animatorRef(animator);
    CallLater(*this, kRangedRecovery, [animatorRef, layer, controller] {
        if (engine::Animator* a = animatorRef.get()) {
            a->FadeLayerWeight(layer, 1.0f, kAttackFade);
            a->Play(controller, layer);
        }
    });
    // Scheduled apart from the animation, so an NPC without an animator also reaches its next
    // decision.
    CallLater(*this, kRangedDone, [self] {
        if (NPCBase* s = self.get()) s->DoWeContinueChasing();
    });
}

// Sends five pellets together after 0.2 seconds. Unlike the burst, the normal animation returns
// when the clip ends and not after a fixed time.
void NPCBase::ShotgunAttack(engine::Animator* animator, int layer, const std::string& clip,
                            const std::string& controller, const engine::TemplateRef& bullet,
                            engine::GameObject* target, bool isShootingPlayer) {
    FaceTarget(chasedObject.get());
    npcState = NPCState::IsAttacking;
    if (animator != nullptr) {
        const engine::Ref<engine::Animator> animatorRef(animator);
        animator->Play(clip, layer, kAttackFade, kRangedSpeed, engine::Animator::kFromStart)
            .OnEnd([animatorRef, layer, controller] {
                if (engine::Animator* a = animatorRef.get()) {
                    a->FadeLayerWeight(layer, 1.0f, kAttackFade);
                    a->Play(controller, layer);
                }
            });
    }
    bulletCount = kPellets;
    const engine::Ref<NPCBase> self(this);
    const engine::Ref<engine::GameObject> targetRef(target);
    // The pellets fly even when the shooter died meanwhile.
    CallLater(*this, kPelletDelay, [self, bullet, targetRef, isShootingPlayer] {
        NPCBase* s = self.get();
        if (s == nullptr) return;
        // World-space offsets added to the aim point, along the x = z diagonal. The first pellet
        // keeps its aim and the second goes 2 units further on both axes. Each also draws its own
        // random point, so the pattern varies from shot to shot.
        static const glm::vec3 kSpread[kPellets] = {{0, 0, 0}, {2, 0, 2}, {-2, 0, -2}, {-1, 0, -1}, {1, 0, 1}};
        for (int i = 0; i < kPellets; ++i) {
            glm::vec3 aim;
            if (!s->AimPoint(targetRef.get(), isShootingPlayer, aim)) return;
            s->FireBullet(bullet, s->ShotOrigin(), aim + kSpread[i], 1.0f, isShootingPlayer);
        }
    });
    CallLater(*this, kRangedDone, [self] {
        if (NPCBase* s = self.get()) s->DoWeContinueChasing();
    });
}

glm::vec3 NPCBase::ShotOrigin() const {
    if (const GunShootingPoint* muzzle = GetComponentInChildren<GunShootingPoint>(true))
        return muzzle->transform().position();
    // Without a muzzle marker in the model the shot starts one unit above the NPC's own position.
    return transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

bool NPCBase::AimPoint(engine::GameObject* target, bool isShootingPlayer, glm::vec3& aim) const {
    const engine::Collider* collider = nullptr;
    if (isShootingPlayer) {
        if (const PlayerControllerBase* player = npc::ActivePlayer()) collider = player->shootAtThisCollider.get();
    } else if (target != nullptr) {
        collider = target->GetComponentInParent<engine::Collider>(true);
    }
    // On false `aim` is not written, so callers must leave without firing.
    if (collider == nullptr) return false;
    aim = GetRandomPoint(*collider);
    return true;
}

void NPCBase::FireBullet(const engine::TemplateRef& bullet, glm::vec3 origin, glm::vec3 aim, float scale,
                         bool isShootingPlayer) {
    engine::GameObject* shot = engine::ObjectPool::Spawn(bullet, origin, glm::quat(1, 0, 0, 0));
    if (shot == nullptr) return;
    engine::Transform& t = shot->transform();
    t.SetLocalScale(t.localScale() * scale);
    if (DamagePlayerOnCollision* damage = shot->GetComponent<DamagePlayerOnCollision>()) {
        damage->dmg = damageToDeal;
        // A bullet from the pool may have hit something on an earlier flight, so its flag is
        // cleared before it flies again.
        damage->didDamage = false;
        damage->isAllied = !isShootingPlayer;
    }
    if (MoveToTransform* mover = shot->GetComponent<MoveToTransform>()) {
        mover->useTransform = false;
        // This mode is tested first in MoveToTransform::Update, so the bullet flies on along its
        // forward and does not halt at the aim point; the rotation set below decides its path.
        mover->continueAddingToZ = true;
        mover->targetVector = aim;
        mover->speed = bulletSpeed;
    }
    // Along the line from its muzzle to the aim point, so it flies to that point.
    t.SetRotation(npc::LookRotation(aim - origin));
    // The bullet goes back to the pool after 2 seconds, which also limits its reach: at a
    // bulletSpeed of 40 it covers 80 units.
    engine::ObjectPool::Despawn(shot, kBulletLife);
}

glm::vec3 NPCBase::GetRandomPoint(const engine::Collider& collider) {
    const engine::Bounds bounds = collider.bounds();
    engine::Random& random = engine::Services::RandomSource();
    const float x = random.Range(bounds.min.x, bounds.max.x);
    const float z = random.Range(bounds.min.z, bounds.max.z);
    // x and z are random inside the box, while the height starts at world y = 1 and is pulled into
    // the box: for a collider between y = 3 and y = 5 the point lies at y = 3.
    return collider.ClosestPointOnBounds(glm::vec3(x, 1.0f, z));
}

void NPCBase::FaceTarget(engine::GameObject* target) {
    if (target == nullptr) return;
    glm::vec3 direction = npc::NormalizedOrZero(target->transform().position() - transform().position());
    // Flattened so that the NPC turns about the vertical and does not tip toward a higher or lower
    // target.
    direction.y = 0.0f;
    // A target straight above, below or at the same place gives no heading, and the NPC keeps its
    // rotation.
    if (glm::dot(direction, direction) < 1e-10f) return;
    // At 60 frames per second this is about 13 and is cut to 1, so the turn is done at once. Only
    // frames shorter than 1.25 milliseconds turn part of the way.
    const float factor = std::min(1.0f, engine::Time::deltaTime() * 800.0f);
    transform().SetRotation(glm::normalize(glm::slerp(transform().rotation(), npc::YawToward(direction), factor)));
}

void NPCBase::CheckForEnemiesInTriggerAndDamageThem(InfrontOfNPCTrigger* sensor, NpcTeam team, float damage,
                                                    engine::Color color) {
    (void)color;
    if (sensor == nullptr) return;
    // A hit may destroy or change what is listed: walk a copy.
    const std::vector<engine::Ref<engine::GameObject>> listed = sensor->objectsInsideTrigger;
    for (const engine::Ref<engine::GameObject>& entry : listed) {
        engine::GameObject* object = entry.get();
        if (object == nullptr) continue;
        NPCBase* victim = object->GetComponent<NPCBase>();
        // `team` names the side that gets hurt, not the attacker's side. The dead are passed over.
        if (victim == nullptr || victim->npcTeam != team || !victim->isAlive) continue;
        victim->OnGetHitByEnemy(damage, &gameObject());
        // Damage to a Blue NPC is shown in red, and to others in white.
        const engine::Color text = team == NpcTeam::Blue ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
        npc::ShowFloatingText(npc::TruncatedDamageText(damage), &object->transform(), text);
    }
}

// ---------------------------------------------------------------- the corpse

void NPCBase::ChangeToGrey() {
    engine::Log("ChangeToGrey corpse");
    auto greyOut = [](const std::vector<engine::Ref<engine::MeshRenderer>>& renderers) {
        for (const engine::Ref<engine::MeshRenderer>& ref : renderers) {
            engine::MeshRenderer* renderer = ref.get();
            if (renderer == nullptr) continue;
            for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
                engine::Material& material = renderer->materials[i];
                material.SetShader(engine::ShaderKind::ToonGreyscale);
                // Starts at full saturation under the new shader, so the colours do not jump; the
                // tween then drains them to zero in half a second.
                material.SetFloat(engine::kSaturationProperty, 1.0f);
                // The tween keeps the renderer's Ref and the material's index, not a pointer to
                // the material, and checks both at each step, as the renderer or its list may
                // change meanwhile.
                const engine::Ref<engine::MeshRenderer> owner(renderer);
                engine::Scheduler::Main()
                    .Float(
                        [owner, i] {
                            engine::MeshRenderer* r = owner.get();
                            return r != nullptr && i < r->materials.size()
                                       ? r->materials[i].GetFloat(engine::kSaturationProperty, 1.0f)
                                       : 0.0f;
                        },
                        [owner, i](float value) {
                            engine::MeshRenderer* r = owner.get();
                            if (r != nullptr && i < r->materials.size())
                                r->materials[i].SetFloat(engine::kSaturationProperty, value);
                        },
                        0.0f, 0.5)
                    .SetTarget(renderer, renderer->Watch());
            }
        }
    };
    greyOut(meshRenderers);
    greyOut(skinnedMeshRenderers);
}

void NPCBase::Ragdollify(engine::Animator* animator) {
    // Agent and animator go off first, because both would keep moving the body against the
    // physics. From here on UsableAgent returns null, so walk orders have no effect.
    if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
    if (animator != nullptr) animator->SetEnabled(false);
    const int ragdolled = engine::Layers::NameToLayer(kRagdolledLayer);
    for (const engine::Ref<engine::Rigidbody>& ref : ragdollRbs) {
        engine::Rigidbody* part = ref.get();
        if (part == nullptr) continue;
        part->isKinematic = false;
        part->useGravity = true;
        // A negative number means the layer is not defined; the parts then fall on the layer they
        // already have.
        if (ragdolled >= 0) part->gameObject().SetLayer(ragdolled);
        // The limbs ride out of the physics while the NPC lives (the template keeps them off);
        // now they fall.
        part->SetEnabled(true);
        // A body at rest may be asleep and would hang in place until something touched it.
        part->WakeUp();
    }
    if (ragdolled >= 0) gameObject().SetLayer(ragdolled);
}
