#pragma once
// The services facade (lives for the whole run). For now it records every call the game makes,
// in order, with its arguments as text, so tests can read what would be reported; delivery to
// the analytics, attribution and ads SDK stand-ins comes with the services work, which keeps
// these operations and their names.
//
// The start-up is here already, as far as the sign-in and the boot loader meet it: two seconds
// after the facade is created it asks the login to sign in; the login calls Init; each start-up
// progress tick reaches the BootScene's loader after a growing random delay, and the tick whose
// count reaches the number of rewarded units is the ready tick. Until the ad network comes, Init
// is the only event that ticks, and with no rewarded unit its tick is the ready one.

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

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
    bool initialized = false;        // the ad start-up has finished
    bool loadedOnce = false;         // Init has started the ad start-up (once per run)
    bool consentDone = false;        // written by the consent flows; nothing reads it
    int maxCount = 7;                // the tick target; each tick replaces it by the number of rewarded units
    int currentCount = 0;            // start-up ticks delivered so far in this run
    float editorVal = 0.0f;          // the growing delay of the ticks, seconds (scene value to start from)
    bool readyForSceneLoad = false;  // the ready tick has been delivered; never cleared in a run
    int rewardedUnitCount = 0;       // the rewarded ad units configured (none until the ad network comes)

    template <class V> void Fields(V& v) { v("editorVal", editorVal); }
    static void Bind(engine::ComponentBinding<ServicesManager>& b) {
        b.Method("DelayedPfLogin", &ServicesManager::DelayedPfLogin);
    }

    // Creation: the PersistentSingleton's place, then the sign-in 2 s of game time later (never
    // on a later copy, which is going).
    void Awake() override;
    // Asks the login to sign in.
    void DelayedPfLogin();
    // Starts the ad start-up once per run: a later call only clears consentDone.
    void Init();
    // The analytics remote value "activeConfig" (default "A") once the analytics SDK's remote
    // values are ready, else the empty text. Without an analytics SDK they never are.
    std::string GetGaRemoteConfigs() const;

    void LogPlayerLevelDesignEvent(const std::string& location, int level);
    void SendTenjinEvent(const std::string& eventName, const std::string& eventValue);
    void LogLevelStartEvent(const std::string& areaId);
    void LogNonUniqueLevelStartEventCount(const std::string& areaId);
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
    // One start-up progress tick (see the top of the file).
    void Tick();
    engine::Coroutine TickAfter(float seconds);

    void Record(std::string operation, std::vector<std::string> arguments);
    std::vector<ServicesCall> calls_;
    std::function<void()> pendingReward_;  // the reward of the rewarded video being shown; empty when none
};

}  // namespace QEL
