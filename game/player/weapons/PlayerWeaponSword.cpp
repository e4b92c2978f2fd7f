/*
 * Swings the hero's sword: Attack starts the clip, and the clip's callback runs Strike if the
 * sword still exists. Strike damages the objects held by the active player's trigger, skipping
 * those gone or already destroyed. The haptic pulse comes even when nothing was in reach.
 */
#include "game/player/weapons/PlayerWeaponSword.h"

#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/control/PlayerController.h"

void PlayerWeaponSword::Attack(const std::vector<engine::GameObject*>& targets) {
    PlayerWeapon::Attack(targets);
    PlayerController* hero = player::Hero();
    if (hero == nullptr) return;
    const engine::Ref<PlayerWeaponSword> self(this);
    hero->PlayAction(hero->interactAC, 0.1f, 2.5f, [self] {
        if (PlayerWeaponSword* sword = self.get()) sword->Strike();
    });
}

void PlayerWeaponSword::Strike() {
    const PlayerControllerBase* player = player::ActivePlayer();
    const DamageableTrigger* reach = player != nullptr ? player->damageableTrigger.get() : nullptr;
    FXManager* fx = FXManager::Instance();
    if (reach != nullptr) {
        // Loops over a copy, so the iteration stays valid if TakeDamage leads to a change in the
        // trigger's own list.
        const std::vector<engine::Ref<DamageableObject>> inReach = reach->damageableObjects;
        for (const engine::Ref<DamageableObject>& o : inReach) {
            DamageableObject* object = o.get();
            if (object == nullptr || object->isDestroyed) continue;
            object->TakeDamage();
            if (fx != nullptr) fx->PlaySoundFX(fx->chopSound, 0.4f);
        }
    }
    if (HapticsManager* haptics = HapticsManager::Instance()) haptics->RigidVibrate();
}
