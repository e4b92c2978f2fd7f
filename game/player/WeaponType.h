#pragma once
// The player's weapons. One weapon per controller is active (PlayerDamage.activeWeapon). Saved and
// written in content as the number; the name stands in log lines.

#include <string>

enum class WeaponType {
    Sword = 0,
    Submachine = 1,  // the gun
    ShipCannon = 2,
    ChoppingAxe = 3,
    Shotgun = 4,
};

// "Sword", "Submachine", "ShipCannon", "ChoppingAxe", "Shotgun"; a number outside the enumeration
// gives its decimal text.
std::string WeaponTypeName(WeaponType type);
