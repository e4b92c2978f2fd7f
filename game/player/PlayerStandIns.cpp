// The player parts the core game and the weapons call before their own work fills them in.
#include <cmath>

#include "engine/core/Log.h"
#include "game/core/PlayerProfile.h"
#include "game/player/CameraFollow.h"
#include "game/player/DoubleCoins.h"
#include "game/player/InfrontOfPlayerTrigger.h"
#include "game/player/PickupBase.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerCarryMultiple.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerWeapon.h"
#include "game/player/PowerMode.h"

void PlayerHealth::SetValues() { engine::Log("PlayerHealth:SetValues"); }

void PowerMode::TurnOn() { engine::Log("PowerMode:TurnOn"); }

void DoubleCoins::TurnOn() { engine::Log("DoubleCoins:TurnOn"); }

// Until the damage formula's work: the weapon's values of the current level row, and its base
// damage times the shop and power-mode factors, rounded half to even (no skin, ally or
// ad-creative factor yet).
WeaponLevel PlayerDamage::GetActiveWeaponCurrentWeaponLevel(const PlayerWeapon* weapon) const {
    if (weapon == nullptr) weapon = activeWeapon.get();
    WeaponLevel level;
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (weapon == nullptr || profile == nullptr) return level;
    const PlayerLevel& row = profile->currentLevel;
    switch (weapon->weaponType) {
        case WeaponType::Sword: level = {row.swordBaseDamage, row.swordSpeed}; break;
        case WeaponType::Submachine: level = {row.gunBaseDamage, row.gunSpeed / 5.0f}; break;
        case WeaponType::ShipCannon: level = {row.shipCannonBaseDamage, row.shipCannonSpeed}; break;
        case WeaponType::Shotgun: level = {row.shotgunBaseDamage, row.shotgunSpeed}; break;
        case WeaponType::ChoppingAxe: break;
    }
    return level;
}

float PlayerDamage::GetDamagePlayerShouldDeal(const PlayerWeapon* weapon) {
    const WeaponLevel level = GetActiveWeaponCurrentWeaponLevel(weapon);
    const float damage = level.baseDamage * damageBonusFromShop * PowerMode::RangedMultiplier();
    damageDoneOnInteract = damage;
    return std::nearbyint(damage);
}
