/*
 * Hides the chopping axe at start and defines the search for a weapon holder by type.
 */
#include "game/player/carry/PlayerItems.h"

#include "engine/scene/World.h"
#include "game/player/weapons/WeaponHolder.h"

void PlayerItems::Start() {
    if (engine::GameObject* axe = choppingAxe.get()) axe->SetActive(false);
}

void PlayerItems::EnableAtIndex(int, const std::vector<VisualUpgrade>&, bool) {}

// When several holders share a type, the first one found wins.
WeaponHolder* WeaponHolder::Find(WeaponType type) {
    for (WeaponHolder* holder : FindObjectsOfType<WeaponHolder>())
        if (holder->weaponTypeHolder == type) return holder;
    return nullptr;
}
