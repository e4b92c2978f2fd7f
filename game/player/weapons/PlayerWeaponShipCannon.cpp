/*
 * Fires at the first target only, in two stages. Attack launches the ball, the smoke and the
 * ship's kick, and schedules Hit, which later brings the impact effect, the damage and its text.
 * The ball is only for show: the hit comes from the timer, so it lands even when there is no ball
 * prefab.
 */
#include "game/player/weapons/PlayerWeaponShipCannon.h"

#include "engine/tween/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/effects/FXManager.h"
#include "game/core/manager/GameCalls.h"
#include "game/npc/NPC.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerControllerBoat.h"

void PlayerWeaponShipCannon::Attack(const std::vector<engine::GameObject*>& targets) {
    PlayerWeapon::Attack(targets);
    enemiesGameObjects.clear();
    for (engine::GameObject* target : targets)
        if (target != nullptr) enemiesGameObjects.emplace_back(target);
    if (enemiesGameObjects.empty()) return;
    const engine::Ref<engine::GameObject> first = enemiesGameObjects.front();
    // Without a spawnTransform the shot starts from the weapon's own position.
    const glm::vec3 muzzle = spawnTransform ? spawnTransform->position() : transform().position();

    if (engine::GameObject* ball = cannonBallPrefab.empty()
                                       ? nullptr
                                       : Instantiate(cannonBallPrefab, muzzle, glm::quat(1, 0, 0, 0))) {
        ball->transform().SetPosition(transform().position());
        engine::tween::Path(engine::Scheduler::Main(), ball->transform(), {muzzle, first->transform().position()}, 0.3,
                            10, 0.1f);
        Destroy(ball, 1.0f);
    }
    // The ball's flight ends at 0.3 s, so the hit follows 0.05 s after it arrives. The target
    // travels as a Ref, which lets Hit see that it has disappeared meanwhile.
    CallLater(*this, 0.35, [this, first] { Hit(first); });
    if (engine::GameObject* smoke = player::SpawnEffect(shootFxPrefab, muzzle, 2.0f))
        smoke->transform().SetLocalScale(glm::vec3(3.0f));

    // The cannon's kick on the ship's model (its animator's "CannonFire", when it has one).
    if (PlayerControllerBoat* ship = player::Ship()) {
        engine::Animator* animator = ship->animationPlayer.get();
        // The layer count is tested before the layer is indexed: an ActionLayer of 1 needs at
        // least two layers. A controller without the state skips the kick.
        if (animator != nullptr && animator->controllerAsset() != nullptr &&
            animator->controllerAsset()->layers.size() > static_cast<std::size_t>(ship->ActionLayer) &&
            animator->controllerAsset()->layers[ship->ActionLayer].FindState("CannonFire") >= 0)
            animator->Play("CannonFire", ship->ActionLayer, 0.0f, 1.0f, engine::Animator::kFromStart);
    }
}

void PlayerWeaponShipCannon::Hit(const engine::Ref<engine::GameObject>& target) {
    engine::GameObject* object = target.get();
    if (object == nullptr) return;
    const FXManager* fx = FXManager::Instance();
    // Spawned before the damage, while the target's position can still be read. A target without
    // an NPC component gets the effect but no damage.
    engine::GameObject* effect = fx != nullptr ? player::SpawnEffect(fx->onShipHitFX, object->transform().position(), 2.0f)
                                               : nullptr;
    if (NPC* npc = object->GetComponent<NPC>()) {
        PlayerControllerBase* player = player::ActivePlayer();
        if (PlayerDamage* damage = player != nullptr ? player->playerDamage.get() : nullptr) {
            const engine::Ref<NPC> hit(npc);
            npc->OnGetHitByEnemy(damage->GetDamagePlayerShouldDeal(), &player->gameObject());
            // The hit may remove the NPC, so the text is shown only if it still exists.
            if (hit) player::ShowDamageText(*hit, damage->GetDamagePlayerShouldDeal());
        }
    }
    if (effect != nullptr) {
        effect->transform().SetPosition(effect->transform().position() + glm::vec3(0, 2, 0));
        effect->transform().SetLocalScale(glm::vec3(8.0f));
    }
}
