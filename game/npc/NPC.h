#pragma once
// An enemy (team Red): a humanoid on foot, a boss, or an enemy ship at sea, built by Init from its
// spawn data (the model from the NPC manager's model table, the numbers from its level table).
//
// The state machine:
//   (new) --Init--> NonAgressive: stands; its area sends it walking to a random spawn point.
//   NonAgressive --wander marker reached--> NonAgressive: stops, pauses delayRandomMin..Max s,
//       walks on to the next random spawn point.
//   any --player or ally enters the aggro bounds--> Chasing: the whole area, target = who entered.
//   NonAgressive --hit by the player or an ally--> Chasing: target = the attacker; the area's
//       idle NPCs chase too.
//   Chasing --chase step without a target--> per DoWeChase.
//   Chasing --front sensor's attack clock--> IsAttacking: Attack on the target.
//   IsAttacking --attack over--> per DoWeContinueChasing (a ranged NPC keeps attacking while the
//       player stays in front).
//   any --leaves the leash bounds, or the player dies--> NonAgressive: runs home to a random spawn
//       point, keeping its target but not following it.
//   any --culled--> switched off (state kept); switched on within 50 units, it walks home.
//   any --health at or below 0--> dead (OnDie): once, for good.
// Every attack ends by scheduling DoWeContinueChasing (melee 0.5 s after the clip, ranged 1.25 s
// after the start, ship 1.5 s after the impact, a special attack 1.5 s after it).

#include <string>

#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"
#include "game/npc/NPCBase.h"
#include "game/npc/NpcMarkers.h"

class NpcArea;

class NPC : public NPCBase {
    ENGINE_COMPONENT(NPC, NPCBase)
public:
    // The locomotion blend's states: its float parameter Speed is 0 standing, 0.5 walking, 1 running.
    std::string _Controller = "Locomotion";
    std::string _WolfController = "WolfLocomotion";  // used instead for a Wolf enemy
    SpawnDataNPC referenceSpawnData;                 // the spawn data given to Init
    float debugSpeed = 0.0f;                         // nothing reads it
    // The renderer whose highlight rim marks the NPC; switched off at death. May be empty.
    engine::Ref<engine::MeshRenderer> outline;
    engine::Ref<engine::Animator> animationPlayer;   // the model's, taken at Init (run-time)
    std::string terrifiedAC = "Attack";              // the melee attack state
    float delayRandomMin = 1.0f;                     // bounds of the random pause at each wander point
    float delayRandomMax = 3.0f;
    std::string onHitAC;                             // nothing reads it
    std::string _ActionMask = "UpperBody";           // the action layer's mask
    int BaseLayer = 0;
    int ActionLayer = 1;
    // The death drops: the cash pickup, a boss's chest, and a dungeon boss's chest.
    engine::TemplateRef pickupBaseThatGetsSpawnedOnDeath, pickupBaseThatGetsSpawnedOnDeathBoss, pickupBaseChest;
    int countOfSpawnOnDeath = 0;                     // cash of the death drop, from the level table
    int TicksPerSecond = 60;                         // nothing reads it
    bool Pause = false;                              // nothing reads it
    // The spawn area it belongs to, set by its spawner (run-time); empty for an NPC made
    // elsewhere, which then does not wander.
    engine::Ref<NpcArea> npcArea;
    bool Boss = false;                               // copied from the spawn data's isBoss
    engine::TemplateRef cannonBallPrefab;            // a ship's cannonball
    engine::Ref<CannonballSpawnTransform> cannonballSpawn;  // a ship model's marker (run-time)
    engine::Ref<engine::Transform> bulletSpawnTransform;    // nothing reads it
    engine::TemplateRef bulletPrefab;                       // nothing reads it (shots use npcBulletBig)
    std::string aimAtPlayerAc = "Aim";                      // the ranged attack state
    engine::Ref<engine::GameObject> instantantiatedNpc;     // the model (same as npcMesh)

    template <class V> void Fields(V& v) {
        NPCBase::Fields(v);
        v("_Controller", _Controller);
        v("_WolfController", _WolfController);
        v("referenceSpawnData", referenceSpawnData);
        v("debugSpeed", debugSpeed);
        v("outline", outline);
        v("terrifiedAC", terrifiedAC);
        v("delayRandomMin", delayRandomMin);
        v("delayRandomMax", delayRandomMax);
        v("onHitAC", onHitAC);
        v("_ActionMask", _ActionMask);
        v("BaseLayer", BaseLayer);
        v("ActionLayer", ActionLayer);
        v("pickupBaseThatGetsSpawnedOnDeath", pickupBaseThatGetsSpawnedOnDeath);
        v("pickupBaseThatGetsSpawnedOnDeathBoss", pickupBaseThatGetsSpawnedOnDeathBoss);
        v("pickupBaseChest", pickupBaseChest);
        v("countOfSpawnOnDeath", countOfSpawnOnDeath);
        v("TicksPerSecond", TicksPerSecond);
        v("Pause", Pause);
        v("Boss", Boss);
        v("cannonBallPrefab", cannonBallPrefab);
        v("bulletSpawnTransform", bulletSpawnTransform);
        v("bulletPrefab", bulletPrefab);
        v("aimAtPlayerAc", aimAtPlayerAc);
    }

    // Seconds from a ship's cannon order to the shot, and of the ball's flight.
    static constexpr double kCannonDelay = 1.0;
    static constexpr double kCannonFlight = 1.0;

    // ---- the shell's operations ----
    void Awake() override;
    void Init(SpawnDataNPC& data) override;
    void Update() override;
    // Walk (speed 0.5) or run (1) to `movePos`: the marker moves there with this NPC as its
    // owner; only with an agent on the navmesh.
    void GoToSpecifiedTransform(glm::vec3 movePos, float speed);
    // A uniformly random spawn point of the area; null without an area or points.
    engine::Transform* GetRandomTransformFromNpcArea() const;
    // Nothing in the game calls it: joins `area` and walks to a random spawn point of it.
    void SetRandomWaypointSpotOnSpawn(NpcArea* area);
    // The wander marker says it has arrived: stop, pause, walk on.
    void OnReachedTriggerTarget();
    void StartChasing() override;
    void StopNpcAtSpot(bool doWeContinueChasingLogic, bool changeStateToNonAgressive) override;
    void ChaseEnemy() override;
    // Chooses the next target, or back to wandering (first match wins; see NPC.cpp).
    void DoWeChase();
    void DoWeContinueChasing() override;
    // The whole area chases `target` (the aggro bounds call it on every active NPC in turn).
    void OnEnteredChaseBounds(engine::GameObject* target);
    // The area's idle NPCs start chasing.
    void AggroOtherNPCsFromNpcArea();
    // Stop and run back into the area; `center` is not used.
    void OnExitedAreaBounds(engine::Transform* center);
    void DisableTemporarily() override;
    void EnableFromTemporarily() override;
    // Forgets the objects its front sensor holds (the game manager, on the player's death).
    void ClearObjectsInFront();

    // ---- attacks, hits and death ----
    void Attack(engine::GameObject* target) override;
    // A ship's shot: it turns to the player over 0.75 s and fires 1 s later; the ball flies 1 s
    // over a high arc onto the player's ship, where its impact can hurt for 0.05 s.
    void ShipCannonAttack(const engine::TemplateRef& cannonBall, CannonballSpawnTransform* spawn);
    void DoDamage() override;
    void OnGetHitByEnemy(float damage, engine::GameObject* attacker) override;
    void OnDie() override;
    // Whether this dying enemy is the scene's last: then the area is conquered.
    void CheckForNpcs();
    // Health, damage, cash and experience from the NPC level table's row of `npcLevelToInit`.
    void RefreshWithLevelsData(int npcLevelToInit);
    // The rotation that looks from the NPC to `point`.
    glm::quat GetAngleBetweenMeAndEnemy(glm::vec3 point) const;
    // Two old ranged routines nothing in the game calls (a homing shot; a spread of bullets).
    void RangedAttack();
    void RangedAttackWide();

    // Enemies whose death steps have run since the program started (the run report's "killed").
    static int KillsThisRun() { return killsThisRun_; }

protected:
    engine::Animator* ModelAnimator() const override { return animationPlayer.get(); }

private:
    // The boss's special attack; true when an ability was used (the attack ends there).
    bool SpecialAttack();
    // The death steps, run in a DeferredCall of 0 s after OnDie.
    void DeathSteps();
    void BossDrop();
    // Cash of the death drop and of the kill report: countOfSpawnOnDeath × the double-coins factor
    // truncated to a whole number.
    int DropCash() const;
    // One cannonball's flight and impact (ShipCannonAttack's second half).
    void FireCannonball(const engine::TemplateRef& cannonBall, engine::Ref<CannonballSpawnTransform> spawn);
    // A hit's flash: the model's colours pulled toward white for a moment.
    void FlashModel();

    static constexpr float kFlashWhite = 0.65f;    // how far toward white, 0 to 1
    static constexpr double kFlashSeconds = 0.1;   // unscaled
    struct FlashedMaterial {
        engine::Ref<engine::MeshRenderer> renderer;
        std::size_t index = 0;
        glm::vec4 color{1.0f};  // the colour before the flash
    };
    static inline int killsThisRun_ = 0;  // counts up only
    bool flashing_ = false;                  // a flash is showing; flashed_ holds what it changed
    std::vector<FlashedMaterial> flashed_;   // empty between flashes
};
