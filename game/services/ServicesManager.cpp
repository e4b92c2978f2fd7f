#include "game/services/ServicesManager.h"

#include "engine/time/Random.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/SdkStartupListener.h"

namespace QEL {

void ServicesManager::Awake() {
    PersistentSingleton::Awake();
    if (isLaterCopy()) return;
    Invoke("DelayedPfLogin", 2.0f);
    initialized = false;
}

void ServicesManager::DelayedPfLogin() {
    if (PlayfabLoginManager* login = PlayfabLoginManager::Instance()) login->Login();
}

void ServicesManager::Init() {
    consentDone = false;
    if (loadedOnce) return;
    loadedOnce = true;
    engine::Log("ServicesManager == Started by SDK Init");
    Tick();
}

std::string ServicesManager::GetGaRemoteConfigs() const { return {}; }

void ServicesManager::Tick() {
    editorVal += engine::Random::Main().Range(0.05f, 0.2f);
    StartCoroutine(TickAfter(editorVal));
}

engine::Coroutine ServicesManager::TickAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    maxCount = rewardedUnitCount;
    ++currentCount;
    SdkStartupListener* lms = FindObjectOfType<SdkStartupListener>();
    if (lms != nullptr) lms->OnUpdateFromSDK(engine::Random::Main().Range(0.05f, 0.2f), readyForSceneLoad);
    if (currentCount >= maxCount && !readyForSceneLoad) {
        readyForSceneLoad = true;
        currentCount = maxCount;
        engine::Log("ServicesManager:ALL EDITOR RV's LOADED... Ready for scene change.");
        // Found again: the first call may have started the load, which replaces nothing before
        // the end of the frame.
        if (SdkStartupListener* loader = FindObjectOfType<SdkStartupListener>())
            loader->OnUpdateFromSDK(engine::Random::Main().Range(0.05f, 0.2f), true);
    }
}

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
