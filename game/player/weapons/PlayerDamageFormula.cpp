// What one player hit is worth: the level row's base damage for the weapon times the shop,
// power-mode, skin and ally multipliers (and the ad-creative tool's), rounded half to even.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/player/carry/PlayerBonuses.h"
#include "game/player/weapons/PlayerDamage.h"
#include "game/services/AdCreativeTools.h"

namespace {

std::string Number(float value) { return CsvValue(value).ToText(); }

}  // namespace

WeaponLevel PlayerDamage::WeaponLevelOf(WeaponType type, const PlayerLevel& row) {
    switch (type) {
        case WeaponType::Sword: return {row.swordBaseDamage, row.swordSpeed};
        // The gun's table interval is five shots' worth.
        case WeaponType::Submachine: return {row.gunBaseDamage, row.gunSpeed / 5.0f};
        case WeaponType::ShipCannon: return {row.shipCannonBaseDamage, row.shipCannonSpeed};
        case WeaponType::Shotgun: return {row.shotgunBaseDamage, row.shotgunSpeed};
        case WeaponType::ChoppingAxe: return {0.0f, 0.0f};
    }
    return {};
}

float PlayerDamage::RoundHalfToEven(float value) {
    // A value exactly halfway between two whole numbers goes to the even one; float halves and
    // halvings are exact, so this holds over the whole float range.
    if (std::fabs(value - std::trunc(value)) == 0.5f) return 2.0f * std::round(value / 2.0f);
    return std::round(value);
}

WeaponLevel PlayerDamage::GetActiveWeaponCurrentWeaponLevel(const PlayerWeapon* weapon) const {
    if (weapon == nullptr) weapon = activeWeapon.get();
    ENSURE_OR_RETURN_VALUE(weapon != nullptr, {},
                           "PlayerDamage: no weapon given and no active weapon; its level values are 0");
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN_VALUE(profile, {}, "PlayerDamage: no profile to read the level from");
    return WeaponLevelOf(weapon->weaponType, profile->currentLevel);
}

float PlayerDamage::GetDamagePlayerShouldDeal(const PlayerWeapon* weapon) {
    QELGameManager* gm = QELGameManager::Instance();
    if (gm != nullptr) gm->CalculateBonusesByAlliesForPlayer();
    const WeaponLevel level = GetActiveWeaponCurrentWeaponLevel(weapon);

    const float power = player_bonuses::PowerModeRangedMultiplier();
    const float skin = player_bonuses::SkinPowerMultiplier(player_bonuses::ActivePlayerType(*this));
    const float allies = gm != nullptr ? gm->bonusDamageTotalFromAllies : 1.0f;
    // Multiplied one factor at a time in single precision, in this order.
    float damage = level.baseDamage;
    damage *= damageBonusFromShop;
    damage *= power;
    damage *= skin;
    damage *= allies;
    if (const AdCreativeTools* tool = AdCreativeTools::Instance()) damage *= tool->data.playerDamageMultiplier;

    damageDoneOnInteract = damage;
    engine::Log(engine::Format("Damage: {0} = baseDamage({1}) * damageFromShop({2}) * powerModeMultiplier({3})",
                               {Number(damage), Number(level.baseDamage), Number(damageBonusFromShop), Number(power)}));
    return RoundHalfToEven(damage);
}
