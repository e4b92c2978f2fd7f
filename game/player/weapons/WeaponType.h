#pragma once
// The player's weapons. One weapon per controller is active (PlayerDamage.activeWeapon); the level
// table gives each type its base damage and attack interval. Saved and authored as the number; the
// name stands in log lines.

#include <string>

#include "engine/core/EnumRange.h"

enum class WeaponType { Sword = 0, Submachine = 1 /* the gun */, ShipCannon = 2, ChoppingAxe = 3, Shotgun = 4 };

template <>
struct engine::EnumRange<WeaponType> {
    static constexpr long long first = 0, last = 4;
};

// "Sword", "Submachine", "ShipCannon", "ChoppingAxe", "Shotgun"; a number outside the enumeration
// gives its decimal text.
std::string WeaponTypeName(WeaponType type);
