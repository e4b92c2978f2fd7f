/*
 * Gathers multipliers from the power mode and the equipped skin, looking them up anew on each call
 * and storing nothing. A missing source gives 1, so callers can multiply without checking: 40
 * stays 40. Both skin multipliers go through EquippedSkinOffer, and ActivePlayerType supplies the
 * kind of player whose skin should be asked for.
 */
#include "game/player/carry/PlayerBonuses.h"

#include "engine/core/Log.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/player/control/PlayerControllerBase.h"
#include "game/player/weapons/PowerMode.h"
#include "game/ui/shop/PlayerShopManager.h"

namespace player_bonuses {

float PowerModeRangedMultiplier() {
    const PowerMode* power = PowerMode::Instance();
    return power != nullptr ? power->rangedMultiplier : 1.0f;
}

float PowerModeHpMultiplier() {
    const PowerMode* power = PowerMode::Instance();
    return power != nullptr ? power->hpMultiplier : 1.0f;
}

const PlayerShopItem* EquippedSkinOffer(PlayerControllerType type, bool reportMissing) {
    const PlayerShopManager* shop = PlayerShopManager::Instance();
    const PlayerProfile* profile = PlayerProfile::Instance();
    // Returns ahead of the report below, so a scene without a shop or profile logs no error even
    // when reportMissing is true.
    if (shop == nullptr || profile == nullptr) return nullptr;
    const std::string& skinId =
        type == PlayerControllerType::Boat ? profile->player.activeShipSkin : profile->player.activeHumanSkin;
    const PlayerShopItem* offer = shop->GetPlayerShopItemBySkinId(skinId);
    // The flag governs the log line alone; the caller gets null either way.
    if (offer == nullptr && reportMissing)
        engine::LogError("PlayerShopManager: no offer for the equipped skin \"" + skinId +
                         "\"; its bonuses count as 1");
    return offer;
}

float SkinPowerMultiplier(PlayerControllerType type, bool reportMissing) {
    const PlayerShopItem* offer = EquippedSkinOffer(type, reportMissing);
    return offer != nullptr ? offer->bonusPowerMultiplier : 1.0f;
}

float SkinHealthMultiplier(PlayerControllerType type, bool reportMissing) {
    const PlayerShopItem* offer = EquippedSkinOffer(type, reportMissing);
    return offer != nullptr ? offer->bonusHealthMultiplier : 1.0f;
}

PlayerControllerType ActivePlayerType(const engine::Component& part) {
    // The driven player outranks the part's own controller: while pcBase is the ship, a part on
    // the hero's object gets Boat. An empty pcBase falls through to that controller.
    if (const QELGameManager* gm = QELGameManager::Instance()) {
        if (const PlayerControllerBase* active = gm->pcBase.get()) return active->pcType;
    }
    if (const PlayerControllerBase* own = part.gameObject().GetComponent<PlayerControllerBase>()) return own->pcType;
    return PlayerControllerType::Human;
}

}  // namespace player_bonuses
