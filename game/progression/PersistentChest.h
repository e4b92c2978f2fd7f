#pragma once
// One chest variant of the catalogue, and the record of the active chest (saved as JSON under
// "persistentChestData"). chestId "null" in the active-chest record means no chest is active.
// The active chest moves: none ("null") -> unlocking (isCompleted false) -> completed
// (isCompleted true) -> consumed on the wheel (back to none, its saved record deleted).

#include <optional>
#include <string>

class PersistentChest {
public:
    std::string chestId;      // "common", "rare", "epic"; "null" when no chest is active
    std::string inventoryId;  // "chest_T0" .. "chest_T3"
    float timeToUnlock = 0;   // seconds left, >= 0; in a catalogue variant the full unlock time
    float xpReward = 0;
    float cashReward = 0;
    float gemReward = 0;
    float woodReward = 0;
    float foodReward = 0;
    std::optional<std::string> taskId;  // never set or read; saved as null
    bool isCompleted = false; // the countdown has ended
    // The free spin's reward of this chest has been paid: the wheel pays it once per chest, so a
    // later visit (after leaving by the Player tab, or after a restart) offers only the ad spin.
    // False in catalogue variants and in a chest just activated.
    bool firstRewardClaimed = false;

    // An unset id (a fresh record before the manager starts) counts as no chest too.
    bool IsActive() const { return !chestId.empty() && chestId != "null"; }

    template <class V>
    void Fields(V& v) {
        v("chestId", chestId);
        v("inventoryId", inventoryId);
        v("timeToUnlock", timeToUnlock);
        v("xpReward", xpReward);
        v("cashReward", cashReward);
        v("gemReward", gemReward);
        v("woodReward", woodReward);
        v("foodReward", foodReward);
        v("taskId", taskId);
        v("isCompleted", isCompleted);
        v("firstRewardClaimed", firstRewardClaimed);
    }
};
