#pragma once
// The chest inventory of a gameplay scene: owns the active chest (the one chest unlocking at a
// time), saved under "persistentChestData". So far it holds the active chest's countdown, its
// saves and its offline catch-up, which the game clock and the ChestTimer task call; the chest
// page, the slots and the reward wheel come with the inventory screen.

#include <string>

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/progression/PersistentChest.h"

class ChestManager : public engine::SceneSingleton<ChestManager> {
    ENGINE_COMPONENT(ChestManager, engine::SceneSingleton<ChestManager>)
public:
    static constexpr const char* kNoChest = "null";


    int inventoryCount = 0;
    PersistentChest activeChest;  // replaced by the saved record when the scene starts

    // Scene start: the saved active chest, then the offline catch-up.
    void Start() override;

    // One countdown step of the active chest (the ChestTimer task passes the clock's tick).
    void UpdateChestUnlock(float timeToDeduct);
    // Saves the active chest unless none is active (the ChestTimer task's period end).
    void UpdateChestUnlockData();
    // Writes ac under the profile's chest key unless its chestId is "null" (also the clock's
    // 3-second save).
    void SaveProgressData(const PersistentChest& ac);
    // The saved active chest, or a record with chestId "null" when none is saved.
    PersistentChest LoadProgressData() const;
    // At least 3 catch-up units away: the active chest's countdown drops by that many seconds.
    void OfflineCatchUp();

    template <class V>
    void Fields(V& v) {
        v("inventoryCount", inventoryCount);
        v("activeChest", activeChest);
    }

private:
    std::string ChestKey() const;
};
