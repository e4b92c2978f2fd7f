#pragma once
// The services facade (lives for the whole run): the game's one door to the ad network and the
// reporting SDKs, which it reaches through engine::Services. Callers never get a result or
// an error back.
//
// Start-up: the boot scene's copy starts the analytics SDK with its ad-revenue hook and the
// social SDK when it is created, and asks the login to sign in 2 s later; the login calls Init,
// which starts the ad SDK (and, 0.5 s later, the attribution SDK). Once the ad SDK is ready every
// rewarded unit, then every interstitial unit, is loaded. Each start-up event schedules a
// progress tick for the boot loader (SdkStartupListener) after a growing random delay; the tick
// whose count reaches the number of rewarded units is the ready tick.
//
// Rewarded ads: ShowRewardedVideo keeps one reward callback at a time (a new request replaces
// it) and uses the rewarded units in turn. Nothing shows until `canShowAd` is true: 60 s of
// physics time after the ad start-up, or earlier for callers that set it. The reward runs at the
// end of the frame in which the request's own ad pays, at most once, never into a destroyed
// owner, and a scene load drops a callback still waiting. Interstitials show when the remote
// switch allows them.
//
// Units that fail to load are tried again after a growing delay (2 s, doubling, at most 64 s).
// A later copy of the facade (every later boot scene) starts nothing and subscribes to nothing:
// it only goes away.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/EventServices.h"
#include "game/core/profile/Player.h"
#include "game/services/AdConfig.h"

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
    // The reward of a rewarded video: a callback without arguments. Made from any callable it
    // runs unless dropped (by a newer request or a scene load); made with an owner it also never
    // runs once that owner is destroyed:
    //
    //     services->ShowRewardedVideo({*this, [this] { OnRvDone(); }}, "A", "RV_HomePOI");
    class AdCallBack {
    public:
        AdCallBack() = default;
        AdCallBack(std::nullptr_t) {}
        template <class F>
            requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, AdCallBack> &&
                     !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
        AdCallBack(F&& call) : call_(std::forward<F>(call)) {}
        AdCallBack(const engine::Object& owner, std::function<void()> call)
            : call_(std::move(call)), owner_(owner.Watch()) {}

        // Set, and its owner (if it has one) still lives.
        bool runnable() const { return static_cast<bool>(call_) && owner_.alive(); }
        explicit operator bool() const { return static_cast<bool>(call_); }
        // Runs it when runnable; true when it ran.
        bool Run() const;

    private:
        std::function<void()> call_;
        engine::LifeWatch owner_;  // unbound: no owner to outlive
    };

    // Units that fail to load are tried again after kFirstRetryDelay, doubling with each failure
    // in a row, at most kMaxRetryDelay (unscaled seconds).
    static constexpr double kFirstRetryDelay = 2.0;
    static constexpr double kMaxRetryDelay = 64.0;

    // ---- fields, in declaration order ----
    bool initialized = false;        // the ad start-up has finished; the ad interval runs from then on
    bool dummyAdsEnabled = false;    // a rewarded request shows dummyRv instead of an ad, in a developer's run only
    engine::Ref<engine::GameObject> dummyInterstitial;  // dummy ad screens, hidden at creation
    engine::Ref<engine::GameObject> dummyRv;            // its button calls GiveRewardEditor
    AdCallBack adCallBack;           // the pending reward; empty once run, replaced, or dropped by a scene load
    float minAdInterval = 60.0f;     // physics seconds after the ad start-up before rewarded ads may show
    float currentIntervalTime = 0;   // the interval counter, 0..minAdInterval
    bool canShowAd = false;          // rewarded ads are shown only while true; nothing sets it back
    // SDK keys from engine::Services::DeviceSettings() (empty when the build supplies none). Never
    // content, never logged.
    std::string applovinSdkKey;
    std::string tenjinKey;
    std::string activeBan, activeRv, activeInt;  // nothing reads them
    std::vector<AdConfig> interstitialUnits;     // configured interstitial units (content)
    std::vector<ActiveAdConfig> activeInterstitialUnits;  // in use, built at creation
    std::vector<AdConfig> rewardedUnits;         // configured rewarded units (content)
    std::vector<ActiveAdConfig> activeRewardedUnits;      // in use, built at creation
    int activeRvIndex = 0;           // the next rewarded unit, in [0, activeRewardedUnits.size()) (0 when none)
    std::string _androidGameId, _iOSGameId, _gameId;  // read only by InitializeAds
    bool _testMode = true;           // nothing reads it
    bool loadedOnce = false;         // Init has started the ad start-up
    bool consentDone = false;        // written by the consent flows; nothing reads it
    int maxCount = 7;                // the tick target: every tick sets it to the number of rewarded units
    int currentCount = 0;            // start-up progress ticks delivered so far this run (<= maxCount once ready)
    float editorVal = 0;             // the growing delay of the ticks: the sum of their random steps (plus content)
    bool readyForSceneLoad = false;  // the ready tick has been delivered; never cleared in a run
    engine::Ref<engine::Component> lms;  // the boot loader the last tick found; empty outside the boot scene

    template <class V> void Fields(V& v) {
        v("initialized", initialized);
        v("dummyAdsEnabled", dummyAdsEnabled);
        v("dummyInterstitial", dummyInterstitial);
        v("dummyRv", dummyRv);
        v("minAdInterval", minAdInterval);
        v("canShowAd", canShowAd);
        v("interstitialUnits", interstitialUnits);
        v("rewardedUnits", rewardedUnits);
        v("_androidGameId", _androidGameId);
        v("_iOSGameId", _iOSGameId);
        v("consentDone", consentDone);
        v("editorVal", editorVal);
    }
    static void Bind(engine::ComponentBinding<ServicesManager>& b) {
        b.Method("DelayedPfLogin", &ServicesManager::DelayedPfLogin);
        b.Method("GiveRewardEditor", &ServicesManager::GiveRewardEditor);
        b.Method("TestShowInterstitial", &ServicesManager::TestShowInterstitial);
        b.Method("ShowInterstitial", &ServicesManager::ShowInterstitial);
        b.Method("ShowInterstitialDelayed", &ServicesManager::ShowInterstitialDelayed);
        b.Method("ResetAdCounters", &ServicesManager::ResetAdCounters);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // ---- start-up ----
    // Starts the ad start-up once per run; a later call only clears consentDone.
    void Init();
    // Asks the login to sign in (called by name 2 s after creation).
    void DelayedPfLogin();
    // The analytics SDK's remote value "activeConfig" (default "A") once its remote values are
    // ready, else the empty text.
    std::string GetGaRemoteConfigs() const;

    // ---- ads ----
    void ShowRewardedVideo(AdCallBack callback, const std::string& identifier, const std::string& placementId);
    // Interstitial unit 0, when the remote switch allows interstitials.
    void ShowInterstitial();
    // The dummy rewarded screen's button: the reward at the end of this frame, with no event.
    void GiveRewardEditor();
    void TestShowInterstitial();
    void ReloadSpecificRewarded(const std::string& adUnitId);
    void ResetAdCounters();
    // Nothing in the game calls these.
    void InitializeAds();
    void OnGameEventManagerInitialized();
    void OnMaxInitialized();
    void ShowInterstitialDelayed();
    // The first active rewarded unit of that placement, else the fallback unit of the settings.
    std::string GetRewardedAdUnitIdViaPlacementName(const std::string& pName) const;
    const ActiveAdConfig* GetRewardedAdUnitObjectViaPlacementName(const std::string& pName) const;
    const ActiveAdConfig* GetRewardedAdUnitObjectViaAdUnitId(const std::string& aId) const;
    void OnRvFinalCallback(const std::string& adUnitId);

    // ---- progression events ----
    void LogLevelStartEvent(const std::string& areaId);
    void LogLevelFinishEvent(bool isWin, const AttributeData& ad = {});
    void ProgressEvent(engine::ProgressionStatus s, const std::string& areaId, float time);
    void LogLighthouseUnlockEvent(const std::string& lightHouseId);

    // ---- design events ----
    void LogNonUniqueLevelStartEventCount(const std::string& areaId);
    void LogCompletedAreaTimeTotal(const std::string& areaId);
    void LogOnboardingDesignEvent(const std::string& type, int level);
    void LogPoiDesignEvent(const std::string& actionType, const std::string& poiActionId, int level);
    void LogPlayerLevelDesignEvent(const std::string& location, int level);
    void LogFirstGunWeaponSwitchEvent(const std::string& location);
    void LogRvInitiatedDesignEventOnRvStartSuccess(const std::string& typeId, const std::string& location, int level);
    void LogRvInitiatedDesignEvent(const std::string& typeId, const std::string& location, int level);

    // ---- resource events ----
    void LogKillEvent(int xpReward, int cashReward, const std::string& Id);
    void LogLevelUpEvent(int cashReward, const std::string& Id, const std::string& itemType);
    void LogLevelUpGemsEvent(int gemReward, const std::string& Id, const std::string& itemType);
    void LogSpinCompleteResourceEvent(int reward, const std::string& Id, const std::string& type);
    void LogShopExchangeResourceEvent(int reward, const std::string& Id, const std::string& type);
    void LogQuestCompleteEvent(int reward, const std::string& Id, const std::string& type);
    void LogBossChestOpen(int reward, const std::string& Id, const std::string& type);
    void LogCoinChestOpen(int reward, const std::string& Id);
    void LogRvGems(int reward, const std::string& Id);
    void LogHomePOI(int reward, const std::string& Id);
    void LogMissionRvClaim(const std::string& type, int reward, const std::string& Id);
    void LogSuppliesStealRvClaim(const std::string& type, int reward, const std::string& Id);
    void LogShopRvUpgrade(int cost, const std::string& Id);
    void LogIdleRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType, const std::string& currency);
    void LogStealSuppliesRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                 const std::string& currency);
    void LogKeyReceivedRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                               const std::string& currency);
    void LogGatheringLootingClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                  const std::string& currency);
    void LogGatheringTradeClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                const std::string& currency);
    void LogLootingChestClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                              const std::string& currency);
    void LogResourceAdded(const std::string& currency, int added, const std::string& itemType, const std::string& itemId);
    void LogSkinShopSinkUpgrade(int cost, const std::string& Id, const std::string& currency);
    void LogShopSinkUpgrade(int cost, const std::string& Id);
    void LogCashPoiUnlock(int cost, const std::string& Id);
    void LogPoiSink(const std::string& currency, const std::string& itemId, float cost);
    void LogResourceSpent(const std::string& currency, int added, const std::string& itemType, const std::string& itemId);
    void LogGemsExchangeUpgrade(int cost, const std::string& Id);

    // ---- attribution ----
    void SendTenjinEvent(const std::string& eventName, const std::string& eventValue);

    // ---- test aids (nothing in the game reads them) ----
    // Every operation called so far, oldest first, with its arguments as text.
    const std::vector<ServicesCall>& calls() const { return calls_; }
    std::vector<ServicesCall> CallsOf(const std::string& operation) const;
    // Runs the waiting reward callback now, as the end of its ad would (without the ad's events):
    // once, and only while its owner lives. False when nothing waits.
    bool CompleteRewardedVideo();

private:
    void Record(std::string operation, std::vector<std::string> arguments);

    // Start-up.
    void SortIDs();
    void StartupProgressTick();
    engine::Coroutine CountStartupTick(float wait);
    engine::Coroutine ConnectAttributionLater();
    void OnInitSdkEvent();
    engine::Coroutine AdStartupFollowUp();
    void LoadAllUnits();
    void LoadAllInterstitials();

    // Ad SDK events.
    void SubscribeAdEvents();
    void UnsubscribeAdEvents();
    void OnRewardedLoaded(const std::string& unit);
    void OnRewardedLoadFailed(const std::string& unit);
    void OnRewardedReward(const std::string& unit, const engine::AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& unit, const engine::AdInfo& info);
    void OnInterstitialLoaded(const std::string& unit);
    void OnInterstitialLoadFailed(const std::string& unit, const std::string& why);
    void OnInterstitialDisplayed(const std::string& unit, const engine::AdInfo& info);
    void OnConsentDialogDismissed();
    void OnSceneLoaded(const engine::Scene& scene);
    engine::Coroutine GiveReward(AdCallBack reward);
    engine::Coroutine ShowInterstitialAfter(float seconds);
    // Loads the unit again after the delay its failures in a row call for; one retry at a time.
    void RetryLoad(const std::string& unit, bool rewarded);
    void SendAdRevenueReport(const engine::AdInfo& info, const std::string& adType);

    // Reporting helpers: the SDKs in engine::Services (each skipped when absent) and the values
    // many events carry.
    void Design(const std::string& name, std::optional<float> value);
    void Resource(engine::ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                  const std::string& itemId);
    void AdEvent(engine::AdAction action, engine::AdType type, const std::string& sdk, const std::string& placement);
    void Attribution(const std::string& name, const std::string& value);
    // TimeManager.gameWorldTime of the scene (0 without a clock).
    static float GameTime();
    // The name of QELGameManager.activeArea; empty, with an error line, without a game manager.
    static std::string ActiveAreaName(const char* operation);
    // The profile's playerLevel; 0, with an error line, without a profile.
    static int PlayerLevelNow(const char* operation);

    std::vector<ServicesCall> calls_;
    // The unit whose ad the waiting request showed; empty while its ad has not shown (or none waits).
    std::string adCallBackUnit_;
    // Removes one ad-event handler each; filled by SubscribeAdEvents while enabled.
    std::vector<std::function<void()>> adSubscriptions_;
    int sceneLoadedListener_ = 0;                 // 0 while not listening
    std::function<void()> sdkInitializedUnsubscribe_;  // set by Init; run at destruction
    std::function<void()> revenueHookUnsubscribe_;     // set at creation (first copy); run at destruction
    bool followUpStarted_ = false;  // the ad SDK's initialised event started the follow-up
    std::map<std::string, int> loadFailuresInARow_;    // by unit id ("rv:" / "in:" prefixed)
    std::set<std::string> retryPending_;               // same keys: a retry is scheduled
};

}  // namespace QEL
