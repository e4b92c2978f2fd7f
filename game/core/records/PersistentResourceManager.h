#pragma once
// The passive stashes of the scene: what each built idle producer has made, saved as one list
// under "persistentResourcesData" and filled by its PassiveResource task (each period, and by
// the offline catch-up at scene set-up). The scene object's resourceConfigs are the first-run
// seeds, one per producer.

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSingleton.h"
#include "game/core/records/PersistentResourceConfig.h"
#include "game/core/records/StorageKeys.h"

class PersistentResourceManager : public engine::SceneSingleton<PersistentResourceManager> {
    ENGINE_COMPONENT(PersistentResourceManager, engine::SceneSingleton<PersistentResourceManager>)
public:
    static constexpr const char* kResourcesKey = StorageKeys::kPersistentResources;


    std::vector<PersistentResourceConfig> resourceConfigs;  // the stashes; in content, the seeds

    // Reads the saved stashes; on the first run stores the seeds first.
    void LoadData();
    void SaveData();
    // Adds valueAdd (negative when collected) to the stash filled by taskId, within 0 and its
    // cap, and saves. A task id without a stash changes nothing.
    void UpdateResource(const std::string& taskId, int valueAdd);

    template <class V>
    void Fields(V& v) {
        v("resourceConfigs", resourceConfigs);
    }
};
