/*
 * Turns an attack into one shot in two steps. Attack filters the targets, starts the shot clip and
 * turns the hero; the clip's callback then runs SpawnBullet on the target list that Attack left
 * behind. Targets can vanish between the two, so they are held as Refs and both steps first go
 * through StopWhenNoEnemies. The damage is dealt in SpawnBullet itself and does not wait for the
 * tracer to arrive.
 */
#include "game/player/weapons/PlayerWeaponGun.h"

#include <algorithm>

#include "engine/scene/ObjectPool.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/npc/MoveToTransform.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerController.h"

namespace {

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
}

}  // namespace

void PlayerWeaponGun::Attack(const std::vector<engine::GameObject*>& targets) {
    // Runs before the targets are filtered, so chopping is blocked even when no target is left to
    // shoot.
    PlayerWeapon::Attack(targets);
    enemiesGameObjects.clear();
    for (engine::GameObject* target : targets)
        if (target != nullptr && !Contains(excludedGameObjects, target)) enemiesGameObjects.emplace_back(target);
    if (StopWhenNoEnemies()) return;

    PlayerController* hero = player::Hero();
    if (hero == nullptr) return;
    // The callback holds a Ref instead of the bare pointer, so it does nothing if the weapon is
    // gone by the hit event.
    const engine::Ref<PlayerWeaponGun> self(this);
    hero->PlayAction(shootAc, 0.05f, 1.0f, [self] {
        if (PlayerWeaponGun* gun = self.get()) gun->SpawnBullet();
    });
    for (const engine::Ref<engine::GameObject>& enemy : enemiesGameObjects) {
        if (const engine::GameObject* e = enemy.get()) {
            if (PlayerController* h = player::Hero()) h->TurnToward(e->transform().position(), 0.01);
            break;
        }
    }
}

// Destroyed targets are dropped first, so a false result guarantees that front() exists. The
// hero's action is stopped only when it is shootAc, which leaves other actions running.
bool PlayerWeaponGun::StopWhenNoEnemies() {
    std::erase_if(enemiesGameObjects, [](const engine::Ref<engine::GameObject>& e) { return !e; });
    if (!enemiesGameObjects.empty()) return false;
    if (PlayerController* hero = player::Hero(); hero != nullptr && hero->IsPlayingAction(shootAc))
        hero->StopActionAndPlayLocomotion();
    return true;
}

// Looks at the active weapon's model, not at this component's own weaponMesh.
engine::Transform* PlayerWeaponGun::Muzzle() const {
    const PlayerControllerBase* player = player::ActivePlayer();
    const PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr;
    const PlayerWeapon* active = damage != nullptr ? damage->activeWeapon.get() : nullptr;
    const engine::GameObject* mesh = active != nullptr ? active->weaponMesh.get() : nullptr;
    if (mesh == nullptr || mesh->transform().childCount() == 0) return nullptr;
    return mesh->transform().GetChild(0);
}

void PlayerWeaponGun::SpawnBullet() {
    if (StopWhenNoEnemies()) return;
    PlayerControllerBase* player = player::ActivePlayer();
    PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr;
    if (damage == nullptr) return;
    const FXManager* fx = FXManager::Instance();

    // A gun model without a muzzle fires from the weapon itself.
    const engine::Transform* muzzle = Muzzle();
    const glm::vec3 at = muzzle != nullptr ? muzzle->position() : transform().position();
    engine::GameObject* bullet = nullptr;
    if (fx != nullptr && !fx->playerGunBullet.empty())
        bullet = engine::ObjectPool::Spawn(fx->playerGunBullet, at, glm::quat(1, 0, 0, 0));
    MoveToTransform* mover = bullet != nullptr ? bullet->GetComponent<MoveToTransform>() : nullptr;
    if (mover != nullptr) {
        mover->transform().SetPosition(at);
        mover->offset = glm::vec3(0, 2, 0);
    }

    // Copied, not referenced, because the erase at the end shifts the list's elements while target
    // is still being compared.
    const engine::Ref<engine::GameObject> target = enemiesGameObjects.front();
    if (mover != nullptr) mover->targetToMoveTo = &target->transform();
    if (bullet != nullptr) engine::ObjectPool::Despawn(bullet, 0.5f);
    player::SpawnEffect(shootFxPrefab, at, 1.0f);

    NPC* npc = target->GetComponent<NPC>();
    if (npc == nullptr) return;
    const glm::vec3 chest = target->transform().position() + glm::vec3(0, 1.5f, 0);
    if (bullet != nullptr) engine::tween::LookAt(engine::Scheduler::Main(), bullet->transform(), chest, 0.01);

    const engine::Ref<NPC> hit(npc);
    npc->OnGetHitByEnemy(damage->GetDamagePlayerShouldDeal(), &player->gameObject());
    // The hit may destroy the NPC or its object, so both are checked again before the text and
    // blood use them.
    if (!hit || !target) return;
    player::ShowDamageText(*hit, damage->GetDamagePlayerShouldDeal());
    if (fx != nullptr) player::SpawnPooledEffect(fx->npcBloodFx, chest, 1.0f);
    // Only a target that was already dead when shot is caught here: a killing hit's death
    // completes in the NPC's own next frame.
    if (hit->health <= damage->GetDamagePlayerShouldDeal() && Contains(enemiesGameObjects, target.get()) &&
        !hit->isAlive) {
        std::erase_if(enemiesGameObjects, [&target](const auto& e) { return e.get() == target.get(); });
        // Attack skips the objects in this list, so the next shot goes to another target.
        excludedGameObjects.push_back(target);
    }
}
