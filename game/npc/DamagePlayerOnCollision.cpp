/*
 * Turns a projectile's trigger contact into one hit. OnTriggerEnter picks the victim by the
 * shooter's side, applies the damage, shows the number and ends in Fx, which spends the shot
 * through didDamage and switches the object off. A contact that finds no valid victim returns
 * before Fx, which keeps the shot armed.
 */
#include "game/npc/DamagePlayerOnCollision.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/effects/FXManager.h"
#include "game/npc/AllyNPC.h"
#include "game/npc/NPC.h"
#include "game/npc/NpcCalls.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/health/PlayerHealth.h"

namespace {

std::string HitLine(const std::string& victim, float dmg, const std::string& projectile) {
    return engine::Format("{0} takes {1} damage! {2}", {victim, engine::NumberText(dmg), projectile});
}

}  // namespace

void DamagePlayerOnCollision::OnTriggerEnter(engine::Collider& other) {
    if (didDamage) return;
    engine::GameObject& object = other.gameObject();
    NPCBase* victim = nullptr;
    engine::Color color{1, 1, 1, 1};
    if (isAllied) {
        victim = object.GetComponent<NPC>();
    } else {
        if (PlayerControllerBase* player = object.GetComponent<PlayerControllerBase>()) {
            engine::Log(HitLine(object.name(), dmg, gameObject().name()));
            // Health takes a signed change, so a dmg of 20 is passed as -20. The shot is spent
            // below even if the player has no health component.
            if (PlayerHealth* health = player->playerHealth.get()) health->ModifyHealth(-dmg, false, nullptr);
            npc::ShowFloatingText(engine::NumberText(-dmg), npc::PlayerHealthLabel(*player), engine::Color{1, 0, 0, 1});
            Fx();
            return;
        }
        victim = object.GetComponent<AllyNPC>();
        color = engine::Color{1, 0, 0, 1};
    }
    // The wrong side, a wall, a target no longer alive: the projectile flies on, still armed.
    if (victim == nullptr || !victim->isAlive) return;
    engine::Log(HitLine(object.name(), dmg, gameObject().name()));
    victim->TakeDamage(dmg);
    npc::ShowFloatingText(engine::NumberText(-dmg), &object.transform(), color);
    Fx();
}

void DamagePlayerOnCollision::Fx() {
    // Set before the object goes off, so another contact that still arrives is turned away at the
    // top of OnTriggerEnter.
    didDamage = true;
    if (const FXManager* fx = FXManager::Instance())
        npc::PooledEffect(fx->onPlayerHitByGunFX, transform().position(), kHitEffectSeconds);
    gameObject().SetActive(false);
}
