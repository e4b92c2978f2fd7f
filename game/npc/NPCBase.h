#pragma once
// What every NPC is built on, enemy (NPC, team Red) or hired ally (AllyNPC, team Blue): its
// numbers, its sensors and model, movement on the navmesh, the temporary switch-off of distance
// culling, the shared attack routines (melee swing, submachine burst, shotgun blast), the damage
// step over a front sensor, and the corpse look.
//
// An NPC is two objects: the shell (a template: the component one level below the shell root,
// with its agent, body, collider, health canvas, proximity sensor, culling sensor; the wander
// marker beside it under the root) and the model (looked up in the NPC manager's model table by
// the spawn data's charId and made a child of the component's object at Init: look, animator,
// front sensor, ragdoll bodies, muzzle and cannonball markers).
//
// Delayed calls and animation events always go through the virtual operations below, so the
// subclass's version runs. Every tween and DeferredCall of the wander and chase logic carries the
// NPC's tag (TweenTag), so OnEnteredChaseBounds and the object's destruction cancel them at once.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/Scheduled.h"
#include "engine/tween/TweenId.h"
#include "engine/ui/UiCodecs.h"
#include "game/npc/InfrontOfNPCTrigger.h"
#include "game/npc/MoveToRandomSpotEnterTrigger.h"
#include "game/npc/NPCCanvas.h"
#include "game/npc/NpcEnums.h"
#include "game/npc/ProximityDetector.h"
#include "game/npc/SpawnDataNPC.h"

class GateUnlock;

class NPCBase : public engine::Behaviour {
    ENGINE_COMPONENT(NPCBase, engine::Behaviour)
public:
    static constexpr const char* kChaseStep = "ChaseEnemy";
    // The layer a corpse and its ragdoll fall on.
    static constexpr const char* kRagdolledLayer = "Ragdolled";

    NpcTeam npcTeam = NpcTeam::Red;             // from the shell template
    NPCType npcType = NPCType::Humanoid;        // set by Init
    NPCAttackType npcAttackType = NPCAttackType::Melee;  // set by Init
    NPCState npcState = NPCState::NonAgressive;
    // The model's front sensor, taken at Init (run-time); empty before.
    engine::Ref<InfrontOfNPCTrigger> infrontOfNpcTrigger;
    engine::Ref<ProximityDetector> proximityDetector;  // the shell's proximity sensor (content)
    // False for peasants and once despawned: such an NPC follows no target, neither attacks nor
    // is attacked through front sensors, and is never culled.
    bool canBeInteractedWith = false;
    bool isEnabled = true;                      // false while switched off by distance culling
    engine::Ref<engine::GameObject> chasedObject;  // the current target: the player, an ally or an enemy; may be empty
    // The model's renderers, for the corpse colour (GetMeshRenderers); no entry twice. Figures
    // have no skinned meshes, so the second list stays empty.
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> skinnedMeshRenderers;
    float chaseTick = 0.5f;                     // seconds between two chase steps, > 0
    float agentChaseSpeed = 4.5f;               // agent speed while chasing
    float defaultMoveSpeed = 3.5f;              // agent walking speed (template value)
    float defaultAcceleration = 8.0f;           // agent acceleration (template value)
    float timeUntilNextSpecialAttack = 15.0f;   // a boss's special-attack timer: 15 at creation, grows while chasing
    float damageToDeal = 0.0f;                  // one hit, bullet, pellet or cannonball impact
    float bulletSpeed = 15.0f;                  // projectile speed, units per second
    int bulletCount = 4;                        // projectiles per shot; the attacks overwrite it
    engine::Ref<engine::GameObject> npcMesh;    // the model made at Init; empty before
    engine::Ref<engine::Rigidbody> mainRb;      // the shell's body; never one of the ragdoll bodies
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRbs;  // a humanoid model's ragdoll bodies
    engine::Ref<MoveToRandomSpotEnterTrigger> moveTrigger;   // the wander marker (content)
    engine::Ref<engine::NavAgent> agent;        // moves the NPC on the navmesh; may be empty
    float health = 100.0f;                      // current; at or below 0 the next frame's step runs the death
    float maxHealth = 100.0f;                   // > 0 once the level table has been read
    bool isAlive = true;                        // false from the first death step on, for good
    bool wasKilled = false;                     // set once, when the death starts: no second death
    bool isMoving = false;                      // walking to a destination; nothing reads it
    float delayBeforeStartingToRecoverHp = 2.0f;  // nothing reads it
    float durationOfHpRegen = 2.0f;             // nothing reads it
    engine::Ref<NPCCanvas> npcCanvas;           // the health canvas (content)
    engine::Ref<GateUnlock> Gate;               // the scene's gate, looked up at creation (run-time); may be empty
    int xpToGiveOnKilled = 0;                   // experience of the kill, from the level table
    bool canShowAlertIndicator = true;          // the alert mark shows at most once in 12 s

    template <class V> void Fields(V& v) {
        v("npcTeam", npcTeam);
        v("npcType", npcType);
        v("npcAttackType", npcAttackType);
        v("npcState", npcState);
        v("proximityDetector", proximityDetector);
        v("canBeInteractedWith", canBeInteractedWith);
        v("isEnabled", isEnabled);
        v("chaseTick", chaseTick);
        v("agentChaseSpeed", agentChaseSpeed);
        v("defaultMoveSpeed", defaultMoveSpeed);
        v("defaultAcceleration", defaultAcceleration);
        v("timeUntilNextSpecialAttack", timeUntilNextSpecialAttack);
        v("damageToDeal", damageToDeal);
        v("bulletSpeed", bulletSpeed);
        v("bulletCount", bulletCount);
        v("npcMesh", npcMesh);
        v("mainRb", mainRb);
        v("moveTrigger", moveTrigger);
        v("agent", agent);
        v("health", health);
        v("maxHealth", maxHealth);
        v("isAlive", isAlive);
        v("wasKilled", wasKilled);
        v("isMoving", isMoving);
        v("delayBeforeStartingToRecoverHp", delayBeforeStartingToRecoverHp);
        v("durationOfHpRegen", durationOfHpRegen);
        v("npcCanvas", npcCanvas);
        v("xpToGiveOnKilled", xpToGiveOnKilled);
        v("canShowAlertIndicator", canShowAlertIndicator);
    }
    static void Bind(engine::ComponentBinding<NPCBase>& b) { b.Method(kChaseStep, &NPCBase::ChaseEnemy); }

    // ---- the virtual operations (both kinds override every one; the base versions of OnDie,
    // Attack, DoDamage, ChaseEnemy, OnGetHitByEnemy, DoWeContinueChasing and StopNpcAtSpot do
    // nothing) ----
    // The creation step: the agent at the template's walking speed and acceleration, the special
    // attack timer at 15, the alert mark allowed.
    void Awake() override;
    // Builds the NPC from `data` (which it may rewrite: a ship entry names the ship model from then
    // on); the base part collects a humanoid's ragdoll bodies.
    virtual void Init(SpawnDataNPC& data);
    virtual void OnDie() {}
    // The per-frame step: the death once health is at or below 0.
    void Update() override;
    virtual void Attack(engine::GameObject* target) { (void)target; }
    virtual void DoDamage() {}
    virtual void ChaseEnemy() {}
    // A hit of `damage` by `attacker` (the player's object, an ally's or an enemy's).
    virtual void OnGetHitByEnemy(float damage, engine::GameObject* attacker) {
        (void)damage;
        (void)attacker;
    }
    virtual void DoWeContinueChasing() {}
    // Enter Chasing (the base part): nothing without an agent, nor for a ranged NPC already
    // chasing; otherwise the alert mark, the state, the agent resumed at the chase speed.
    virtual void StartChasing();
    virtual void StopNpcAtSpot(bool doWeContinueChasingLogic, bool changeStateToNonAgressive) {
        (void)doWeContinueChasingLogic;
        (void)changeStateToNonAgressive;
    }
    // Distance culling's switch (only for an interactable NPC that is not Blue); nothing here.
    virtual void DisableTemporarily() {}
    virtual void EnableFromTemporarily() {}
    // Kills its tweens and tagged calls and stops the chase step.
    void OnDestroy() override;

    // ---- shared operations ----
    // The target: a missing one, or one whose object is hidden (it becomes none), sets NonAgressive.
    void SetChasedObject(engine::GameObject* target);
    // The alert mark over the canvas: fades in over 0.2 s, out over 0.2 s after 0.5 s; then not
    // again for 12 s.
    void AlertIndicator();
    // The health bar shows health / maxHealth; the canvas at full alpha.
    void RefreshHpBar();
    // `damage` off the health and the bar refreshed: no aggro and no death check here (the
    // per-frame step notices the death). Projectiles and boss abilities hit this way.
    void TakeDamage(float damage);
    // After `delay` seconds (unscaled), every renderer below the model joins meshRenderers.
    void GetMeshRenderers(float delay);
    // The push back of a shotgun blast: 0.75 units away from the player over 0.05 s.
    void KnockbackEffect();

    // ---- attack routines (Attack of both kinds picks one) ----
    // A melee swing: `clip` on `layer` from its start (0.1 s fade, speed 1.75); DoDamage at a
    // quarter of the clip; at its end the locomotion state `controller` plays again and
    // DoWeContinueChasing follows 0.5 s later.
    void MeleeAttack(engine::Animator* animator, int layer, const std::string& clip, const std::string& controller);
    // A burst of five bullets 0.2 s apart; the locomotion state back after 1 s and
    // DoWeContinueChasing after 1.25 s. Shots at the player fly at its aim collider.
    void SubmachineAttack(engine::Animator* animator, int layer, const std::string& clip,
                          const std::string& controller, const engine::TemplateRef& bullet,
                          engine::GameObject* target, bool isShootingPlayer);
    // Five pellets at once, 0.2 s after the start (fired even if the shooter died meanwhile);
    // DoWeContinueChasing after 1.25 s.
    void ShotgunAttack(engine::Animator* animator, int layer, const std::string& clip, const std::string& controller,
                       const engine::TemplateRef& bullet, engine::GameObject* target, bool isShootingPlayer);
    // Every listed object whose NPCBase is of `team` and alive takes `damage` from this NPC, with
    // its floating "-" text (red over an ally, white over an enemy; `color` is not used).
    void CheckForEnemiesInTriggerAndDamageThem(InfrontOfNPCTrigger* sensor, NpcTeam team, float damage,
                                               engine::Color color);
    // A point of `collider`'s bounds: x and z drawn over the bounds, y 1 clamped into them.
    static glm::vec3 GetRandomPoint(const engine::Collider& collider);
    // Turns (about the vertical only) to face `target`; nothing without one.
    void FaceTarget(engine::GameObject* target);

    // ---- the corpse ----
    // Every material of the model's renderers switches to the greyscale toon shader and its
    // saturation fades from 1 to 0 over 0.5 s.
    void ChangeToGrey();
    // The agent and `animator` off; every ragdoll body falls (dynamic, gravity, on "Ragdolled"),
    // and the NPC's own object moves to that layer.
    void Ragdollify(engine::Animator* animator);

    // The id of the wander and chase tweens and calls of this NPC.
    engine::TweenId TweenTag() const;
    // Cancels every tagged tween and call of this NPC.
    void KillTaggedTweens();
    // The agent when it exists, is enabled and stands on the navmesh; else null.
    engine::NavAgent* UsableAgent() const;
    // The front sensor's listed player object, alive (not dead) or not; null when it is not listed.
    engine::GameObject* PlayerInFront() const;

protected:
    // The origin of a shot: the first GunShootingPoint below the NPC, else 1 unit above it.
    glm::vec3 ShotOrigin() const;
    // One pooled bullet from `origin` at `scale` times the template's scale, flying at `aim`,
    // returned to the pool 2 s later.
    void FireBullet(const engine::TemplateRef& bullet, glm::vec3 origin, glm::vec3 aim, float scale,
                    bool isShootingPlayer);
    // Where a shot aims: a random point of the player's aim collider when shooting at the player,
    // else of the collider on or above `target`; none when there is no collider to aim at.
    bool AimPoint(engine::GameObject* target, bool isShootingPlayer, glm::vec3& aim) const;
    // The locomotion parameter (Speed) of the model's animator; kept here without one. Setting it
    // ends a tween of it still running.
    float LocomotionSpeed() const;
    void SetLocomotionSpeed(float speed);
    // The parameter alone, as the tween moves it.
    void SetLocomotionParameter(float speed);
    // Tweens the locomotion parameter to `to` over `seconds` (unscaled, tagged).
    void TweenLocomotionSpeed(float to, double seconds);
    // The model's animator (the subclass's animationPlayer); null before Init and for models
    // without one.
    virtual engine::Animator* ModelAnimator() const { return nullptr; }

private:
    float speedWithoutAnimator_ = 0.0f;
    // The running tween of the locomotion parameter, if any: a new speed set from code (a walk
    // starting) ends it, so an older stop does not bring the parameter down under a walk.
    engine::ScheduledHandle locomotionTween_;
};
