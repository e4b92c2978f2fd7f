#pragma once
// The factors other features lend the player's damage and health, read at the moment they are
// needed: the power-mode boost and the equipped skin's bonuses. A scene without the boost or
// without skin offers lends 1.

#include "game/player/control/PlayerControllerType.h"

namespace engine { class Component; }
struct PlayerShopItem;

namespace player_bonuses {

// PowerMode.rangedMultiplier (damage and attack speed) and hpMultiplier (maximum health and
// regeneration); 1 when the scene has no power mode.
float PowerModeRangedMultiplier();
float PowerModeHpMultiplier();

// The offer of the equipped skin of that player (the profile's activeHumanSkin for the hero,
// activeShipSkin for the ship); null when the scene sells no skins or there is no profile. A
// scene whose offers lack the equipped skin logs that as an error when `reportMissing`.
const PlayerShopItem* EquippedSkinOffer(PlayerControllerType type, bool reportMissing);
// The offer's bonusPowerMultiplier / bonusHealthMultiplier, 1 without an offer.
float SkinPowerMultiplier(PlayerControllerType type, bool reportMissing = true);
float SkinHealthMultiplier(PlayerControllerType type, bool reportMissing = true);

// The type of the active player (the game manager's pcBase); without one, the type of the
// controller on `part`'s object, else Human.
PlayerControllerType ActivePlayerType(const engine::Component& part);

}  // namespace player_bonuses
