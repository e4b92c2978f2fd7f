#pragma once
// When a boss ship of the open sea last spawned, in game-world time. The list is stored as a JSON
// array under StorageKeys::kBossShipCooldowns ("BossShipCooldowns"); the boot loader deletes the
// key at every app start, so a cooldown lasts until the app restarts.

#include <string>

#include "engine/core/Fields.h"

struct BossShipCooldowns {
    static constexpr const char* kIdPrefix = "BossShipSpawnCooldown_";
    // Game-world seconds a boss ship waits before it spawns again.
    static constexpr int kCooldownSeconds = 300;

    std::string shipId;              // kIdPrefix + the spawn entry's npcLevel in decimal
    int startingGameWorldTime = 0;   // whole game-world seconds of the boss ship's last spawn

    template <class V> void Fields(V& v) {
        v("shipId", shipId);
        v("startingGameWorldTime", startingGameWorldTime);
    }
};
