#include "game/services/ServicesManager.h"

namespace QEL {

void ServicesManager::LogPlayerLevelDesignEvent(const std::string& location, int level) {
    Record("LogPlayerLevelDesignEvent", {location, std::to_string(level)});
}

void ServicesManager::SendTenjinEvent(const std::string& eventName, const std::string& eventValue) {
    Record("SendTenjinEvent", {eventName, eventValue});
}

void ServicesManager::LogLevelStartEvent(const std::string& areaId) { Record("LogLevelStartEvent", {areaId}); }

void ServicesManager::LogNonUniqueLevelStartEventCount(const std::string& areaId) {
    Record("LogNonUniqueLevelStartEventCount", {areaId});
}

void ServicesManager::LogLevelFinishEvent(bool isWin, const AttributeData*) {
    Record("LogLevelFinishEvent", {isWin ? "true" : "false"});
}

void ServicesManager::LogResourceAdded(const std::string& currency, int amount, const std::string& itemType,
                                       const std::string& itemId) {
    Record("LogResourceAdded", {currency, std::to_string(amount), itemType, itemId});
}

void ServicesManager::ShowRewardedVideo(std::function<void()> onReward, const std::string& id,
                                        const std::string& placement) {
    Record("ShowRewardedVideo", {id, placement});
    pendingReward_ = std::move(onReward);
}

void ServicesManager::ShowInterstitial() { Record("ShowInterstitial", {}); }

bool ServicesManager::CompleteRewardedVideo() {
    if (!pendingReward_) return false;
    std::function<void()> reward = std::move(pendingReward_);
    pendingReward_ = nullptr;
    reward();
    return true;
}

std::vector<ServicesCall> ServicesManager::CallsOf(const std::string& operation) const {
    std::vector<ServicesCall> out;
    for (const ServicesCall& call : calls_) {
        if (call.operation == operation) out.push_back(call);
    }
    return out;
}

void ServicesManager::Record(std::string operation, std::vector<std::string> arguments) {
    calls_.push_back(ServicesCall{std::move(operation), std::move(arguments)});
}

}  // namespace QEL
