#include "game/progression/ChestManager.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerProfile.h"
#include "game/core/StorageKeys.h"
#include "game/core/TimeManager.h"

void ChestManager::Start() {
    activeChest = LoadProgressData();
    OfflineCatchUp();
}

std::string ChestManager::ChestKey() const {
    if (PlayerProfile* profile = PlayerProfile::Instance()) return profile->chestUnlockKey;
    return StorageKeys::kPersistentChest;
}

void ChestManager::OfflineCatchUp() {
    const TimeManager* clock = TimeManager::Instance();
    if (!clock || clock->offlineTimeRatio <= 0) return;
    const double q = clock->timeSinceLastAppRun / clock->offlineTimeRatio;
    if (q < 3 || !activeChest.IsActive()) return;
    activeChest.timeToUnlock -= static_cast<float>(q);
    if (activeChest.timeToUnlock <= 0) activeChest.timeToUnlock = 0;
    SaveProgressData(activeChest);
}

void ChestManager::UpdateChestUnlock(float timeToDeduct) {
    if (!activeChest.IsActive() || activeChest.isCompleted) return;
    activeChest.timeToUnlock -= timeToDeduct;
    if (activeChest.timeToUnlock <= 0) {
        activeChest.timeToUnlock = 0;
        activeChest.isCompleted = true;
    }
}

void ChestManager::UpdateChestUnlockData() {
    if (activeChest.IsActive()) SaveProgressData(activeChest);
}

void ChestManager::SaveProgressData(const PersistentChest& ac) {
    if (!ac.IsActive()) return;
    DataManager::SaveData(ac, ChestKey());
}

PersistentChest ChestManager::LoadProgressData() const {
    if (auto stored = DataManager::LoadData<PersistentChest>(ChestKey())) return *stored;
    PersistentChest none;
    none.chestId = kNoChest;
    none.isCompleted = false;
    return none;
}
