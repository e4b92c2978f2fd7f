/*
 * Keeps the stash list in memory and its stored copy in step: loading replaces the whole list, and
 * a change to one stash writes the whole list back.
 */
#include "game/core/records/PersistentResourceManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/records/DataManager.h"

void PersistentResourceManager::LoadData() {
    auto stored = DataManager::LoadData<std::vector<PersistentResourceConfig>>(kResourcesKey);
    // A stored empty list counts as stored, so the seeds are not written over it.
    if (!stored) {
        SaveData();
        stored = DataManager::LoadData<std::vector<PersistentResourceConfig>>(kResourcesKey);
    }
    if (stored) resourceConfigs = std::move(*stored);
}

void PersistentResourceManager::SaveData() { DataManager::SaveData(resourceConfigs, kResourcesKey); }

void PersistentResourceManager::UpdateResource(const std::string& taskId, int valueAdd) {
    for (auto& stash : resourceConfigs) {
        if (stash.taskId != taskId) continue;
        const long long sum = static_cast<long long>(stash.currentStash) + valueAdd;
        // Summed in 64 bits, so a large valueAdd cannot overflow before the clamp: 18 + 5 under a
        // cap of 20 gives 20, and 3 - 10 gives 0. A negative cap counts as 0, because std::clamp
        // needs its upper bound not below its lower one.
        stash.currentStash = static_cast<int>(std::clamp<long long>(sum, 0, std::max(0, stash.stashMaxLimitAtLevel)));
        engine::Log("Stash " + taskId + " += " + std::to_string(valueAdd) + " -> " + std::to_string(stash.currentStash));
        SaveData();
        return;
    }
}
