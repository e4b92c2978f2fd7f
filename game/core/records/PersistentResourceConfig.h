#pragma once
// One passive stash: what an idle producer has made and not yet handed over. Saved, with every
// other stash, as one JSON list under "persistentResourcesData".

#include <string>

class PersistentResourceConfig {
public:
    int currentStash = 0;           // amount waiting to be collected, 0 .. stashMaxLimitAtLevel
    int stashMaxLimitAtLevel = 20;  // cap; the producer sets it from its level
    std::string poiId;              // the producer's uniquePoiId
    std::string taskId;             // the PassiveResource task that fills this stash

    template <class V>
    void Fields(V& v) {
        v("currentStash", currentStash);
        v("stashMaxLimitAtLevel", stashMaxLimitAtLevel);
        v("poiId", poiId);
        v("taskId", taskId);
    }
};
