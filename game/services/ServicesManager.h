#pragma once
// The services facade (lives for the whole run). For now it records every call the game makes,
// in order, with its arguments as text, so tests can read what would be reported; delivery to
// the analytics, attribution and ads SDK stand-ins comes with the services work, which keeps
// these operations and their names.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/ComponentRegistry.h"

struct AttributeData;

namespace QEL {

// One call on the facade: the operation's name and its arguments as text.
struct ServicesCall {
    std::string operation;
    std::vector<std::string> arguments;
    bool operator==(const ServicesCall&) const = default;
};

class ServicesManager : public engine::PersistentSingleton<ServicesManager> {
    ENGINE_COMPONENT(ServicesManager, engine::PersistentSingleton<ServicesManager>)
public:
    template <class V> void Fields(V&) {}

    void LogPlayerLevelDesignEvent(const std::string& location, int level);
    void SendTenjinEvent(const std::string& eventName, const std::string& eventValue);
    void LogLevelStartEvent(const std::string& areaId);
    void LogNonUniqueLevelStartEventCount(const std::string& areaId);
    // The end of an attempt at the area: won, or lost (the player died). `ad` may be null and is
    // not reported.
    void LogLevelFinishEvent(bool isWin, const AttributeData* ad);
    void LogResourceAdded(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId);

    // Ads. The recorder shows nothing: a rewarded video waits, with its reward, until
    // CompleteRewardedVideo grants it (the simulated ad ends) or another request replaces it.
    void ShowRewardedVideo(std::function<void()> onReward, const std::string& id, const std::string& placement);
    void ShowInterstitial();
    // Grants the waiting rewarded video's reward once; false when none waits.
    bool CompleteRewardedVideo();

    // Every call so far, oldest first.
    const std::vector<ServicesCall>& calls() const { return calls_; }
    // The calls of one operation.
    std::vector<ServicesCall> CallsOf(const std::string& operation) const;

private:
    void Record(std::string operation, std::vector<std::string> arguments);
    std::vector<ServicesCall> calls_;
    std::function<void()> pendingReward_;  // the reward of the rewarded video being shown; empty when none
};

}  // namespace QEL
