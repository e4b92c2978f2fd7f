#pragma once
// What the current player level gives one weapon: its base damage per hit and its attack
// interval. Built afresh from the level table row at every hit (damage) and at every weapon
// set-up (interval).

#include "engine/core/Fields.h"
#include "game/player/weapons/WeaponType.h"

struct WeaponLevel {
    float baseDamage = 0.0f;  // damage of one hit before the multipliers; 0 for the chopping axe
    float speed = 0.0f;       // seconds between attacks (the gun's table value / 5); 0 for the axe

    template <class V> void Fields(V& v) {
        v("baseDamage", baseDamage);
        v("speed", speed);
    }
};

// A weapon type with its level values. Carried as a record; the game does not use it.
struct WeaponStat {
    WeaponType weaponType = WeaponType::Sword;
    WeaponLevel weaponLevel;

    template <class V> void Fields(V& v) {
        v("weaponType", weaponType);
        v("weaponLevel", weaponLevel);
    }
};
