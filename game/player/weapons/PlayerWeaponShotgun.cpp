/*
 * Turns an attack into a shot in two stages: Attack records the targets, faces the hero toward the
 * first live one and starts the clip, whose callback runs Blast. Blast plays the effects, then
 * finds NPCs with its own physics query, so the recorded targets steer just the turn. Without a
 * hero no shot starts; without an active player or its damage component the effects still play but
 * nobody is hit.
 */
#include "game/player/weapons/PlayerWeaponShotgun.h"

#include "engine/core/Services.h"
#include "engine/physics/Physics.h"
#include "engine/time/Random.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerController.h"

void PlayerWeaponShotgun::Attack(const std::vector<engine::GameObject*>& targets) {
    PlayerWeapon::Attack(targets);
    enemiesGameObjects.clear();
    for (engine::GameObject* target : targets)
        if (target != nullptr) enemiesGameObjects.emplace_back(target);

    PlayerController* hero = player::Hero();
    if (hero == nullptr) return;
    for (const engine::Ref<engine::GameObject>& enemy : enemiesGameObjects) {
        if (const engine::GameObject* e = enemy.get()) {
            hero->TurnToward(e->transform().position(), 0.01);
            break;
        }
    }
    // The callback runs after Attack has returned, so it holds a Ref and checks it again: a
    // shotgun that is gone by the hit event does no blast.
    const engine::Ref<PlayerWeaponShotgun> self(this);
    hero->PlayAction(shootAc, 0.05f, 2.5f, [self] {
        if (PlayerWeaponShotgun* shotgun = self.get()) shotgun->Blast();
    });
}

void PlayerWeaponShotgun::Blast() {
    for (const engine::Ref<engine::ParticleSystem>& system : ShotFxParticleSystems) {
        if (engine::ParticleSystem* ps = system.get()) {
            for (engine::ParticleSystem* part : ps->GetComponentsInChildren<engine::ParticleSystem>()) part->Play();
        }
    }
    if (const engine::Transform* spawn = spawnTransform.get()) player::SpawnPooledEffect(shootFxPrefab, spawn->position(), 2.0f);

    PlayerControllerBase* player = player::ActivePlayer();
    PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr;
    if (damage == nullptr) return;
    // The delayed hits outlive this call, so they hold Refs, not raw pointers, to attacker, damage
    // and NPC.
    const engine::Ref<engine::GameObject> attacker(&player->gameObject());
    const engine::Ref<PlayerDamage> damageRef(damage);
    const FXManager* fx = FXManager::Instance();
    for (engine::Collider* collider : engine::Physics::OverlapSphere(transform().position(), kReach)) {
        NPC* npc = collider->GetComponent<NPC>();
        if (npc == nullptr) continue;
        const engine::Ref<NPC> hit(npc);
        // The hit lands a moment later, with the damage of that moment.
        CallLater(*this, engine::Services::RandomSource().Range(0.0f, 0.05f), [hit, attacker, damageRef] {
            NPC* target = hit.get();
            PlayerDamage* d = damageRef.get();
            if (target != nullptr && d != nullptr) target->OnGetHitByEnemy(d->GetDamagePlayerShouldDeal(), attacker.get());
        });
        // The text shows the damage at the moment of the blast; the hit asks for its own value
        // when it lands.
        player::ShowDamageText(*npc, damage->GetDamagePlayerShouldDeal());
        npc->KnockbackEffect();
        if (fx != nullptr) player::SpawnEffect(fx->npcBloodFx, npc->transform().position(), 1.0f);
    }
}
