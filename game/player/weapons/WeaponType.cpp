/*
 * Gives a weapon type its log name; a value that matches no case leaves the switch and becomes its
 * number, so 7 gives "7".
 */
#include "game/player/weapons/WeaponType.h"

std::string WeaponTypeName(WeaponType type) {
    switch (type) {
        case WeaponType::Sword: return "Sword";
        case WeaponType::Submachine: return "Submachine";
        case WeaponType::ShipCannon: return "ShipCannon";
        case WeaponType::ChoppingAxe: return "ChoppingAxe";
        case WeaponType::Shotgun: return "Shotgun";
    }
    return std::to_string(static_cast<int>(type));
}
