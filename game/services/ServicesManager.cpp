/*
 * Runs the ads from start-up to reward and feeds the boot loader's progress. Awake signs in after
 * two seconds by way of PlayfabLoginManager, which calls Init; Init starts the ad SDK, whose ready
 * event leads to AdStartupFollowUp and the first loads. Ad events subscribed in OnEnable then
 * drive reloads, retries and revenue reports. A rewarded request waits in adCallBack, tied by
 * adCallBackUnit_ to the ad that was shown, until the reward event pays it or a scene load drops
 * it. FixedUpdate counts the interval that has to pass before a rewarded video is shown.
 */
#include "game/services/ServicesManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/services/AdNetwork.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/core/manager/DeveloperSwitch.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/SdkStartupListener.h"

namespace QEL {
namespace {

using engine::Services;

// The random step of the start-up ticks: their growing delay and the loader's progress.
float TickStep() { return engine::Services::RandomSource().Range(0.05f, 0.2f); }

// The prefix keeps the two ad kinds apart: unit u1 has rv:u1 and in:u1, each with its own failure
// count and pending retry.
std::string RetryKey(const std::string& unit, bool rewarded) { return (rewarded ? "rv:" : "in:") + unit; }

}  // namespace

bool ServicesManager::AdCallBack::Run() const {
    if (!runnable()) return false;
    call_();
    return true;
}

// ---- creation and wiring ----

void ServicesManager::Awake() {
    PersistentSingleton::Awake();
    activeRvIndex = 0;
    if (engine::GameObject* screen = dummyInterstitial.get()) screen->SetActive(false);
    if (engine::GameObject* screen = dummyRv.get()) screen->SetActive(false);
    initialized = false;
    const engine::ServiceSettings& settings = Services::DeviceSettings();
    applovinSdkKey = settings.adSdkKey;
    tenjinKey = settings.attributionKey;
    SortIDs();
    // A later copy is going away at the end of this frame: it starts no SDK and hooks nothing,
    // so nothing is initialised, subscribed or reported twice.
    if (isLaterCopy()) return;

    if (engine::GameAnalytics* analytics = Services::Analytics()) {
        if (!analytics->IsInitialized()) analytics->Initialize();
        if (engine::AdNetwork* ads = Services::Ads()) {
            // The impression-revenue hook: every ad the mediation SDK shows reaches analytics.
            engine::Signal<const std::string&, const engine::AdInfo&>& paid = ads->events().adRevenuePaid;
            const int token = paid.Add([](const std::string&, const engine::AdInfo& info) {
                if (engine::GameAnalytics* a = Services::Analytics()) a->AdImpression("ApplovinMax", info);
            });
            // Holds the signal by reference, so the ad network has to outlive this closure;
            // OnDestroy runs and clears it.
            revenueHookUnsubscribe_ = [&paid, token] { paid.Remove(token); };
        }
    }

    // The method is given by name, so a renamed DelayedPfLogin needs this string changed with it.
    // On the app-backend road PlayfabLoginManager must have its auth by then, or the sign-in fails
    // and shows the panel.
    Invoke("DelayedPfLogin", 2.0f);

    if (engine::SocialAppEvents* social = Services::Social()) {
        if (social->IsInitialized()) {
            social->ActivateApp();
        } else {
            social->Initialize(
                [] {
                    engine::SocialAppEvents* s = Services::Social();
                    if (s != nullptr && s->IsInitialized()) s->ActivateApp();
                    else engine::Log("ServicesManager: Failed to Initialize the social SDK");
                },
                [](bool gameShown) {
                    // The SDK covers the game (0) or gives it back (1), whatever a paused screen had set.
                    if (engine::World::CurrentOrNull() != nullptr) engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f);
                });
        }
    }
}

// Appends without clearing: a second run would list each unit twice, double the loads and double
// the ticks the loader waits for. Only the Android ids are taken over.
void ServicesManager::SortIDs() {
    for (const AdConfig& unit : interstitialUnits) activeInterstitialUnits.push_back({unit.placementName, unit.adIdAndroid});
    for (const AdConfig& unit : rewardedUnits) activeRewardedUnits.push_back({unit.placementName, unit.adIdAndroid});
}

void ServicesManager::OnEnable() {
    if (isLaterCopy()) return;
    SubscribeAdEvents();
    if (sceneLoadedListener_ == 0)
        sceneLoadedListener_ = engine::SceneManager::AddSceneLoadedListener([this](const engine::Scene& s) { OnSceneLoaded(s); });
}

void ServicesManager::OnDisable() {
    UnsubscribeAdEvents();
    if (sceneLoadedListener_ != 0) engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

// The ready and revenue hooks stay through a disable and go only here, while the other ad events
// are dropped in OnDisable as well.
void ServicesManager::OnDestroy() {
    UnsubscribeAdEvents();
    if (sdkInitializedUnsubscribe_) sdkInitializedUnsubscribe_();
    sdkInitializedUnsubscribe_ = nullptr;
    if (revenueHookUnsubscribe_) revenueHookUnsubscribe_();
    revenueHookUnsubscribe_ = nullptr;
}

void ServicesManager::SubscribeAdEvents() {
    engine::AdNetwork* ads = Services::Ads();
    // A filled list means already subscribed; subscribing again would handle each event twice.
    if (ads == nullptr || !adSubscriptions_.empty()) return;
    engine::AdNetworkEvents& e = ads->events();
    // Adds a handler and stores the closure that removes it, so UnsubscribeAdEvents need not know
    // the signals. The handlers hold this, so they must be removed before the object goes.
    auto keep = [this](auto& signal, auto handler) {
        const int token = signal.Add(std::move(handler));
        adSubscriptions_.push_back([&signal, token] { signal.Remove(token); });
    };
    using Info = const engine::AdInfo&;
    using Text = const std::string&;
    keep(e.interstitialLoaded, [this](Text unit, Info) { OnInterstitialLoaded(unit); });
    keep(e.interstitialLoadFailed, [this](Text unit, Text why) { OnInterstitialLoadFailed(unit, why); });
    keep(e.interstitialDisplayed, [this](Text unit, Info info) { OnInterstitialDisplayed(unit, info); });
    keep(e.consentDialogDismissed, [this] { OnConsentDialogDismissed(); });
    keep(e.rewardedLoadFailed, [this](Text unit, Text) { OnRewardedLoadFailed(unit); });
    keep(e.rewardedLoaded, [this](Text unit, Info) { OnRewardedLoaded(unit); });
    keep(e.rewardedReceivedReward, [this](Text unit, Info info) { OnRewardedReward(unit, info); });
    keep(e.rewardedDisplayFailed, [this](Text unit, Info info) { OnRewardedDisplayFailed(unit, info); });
    keep(e.rewardedHidden, [this](Text unit, Info) { ReloadSpecificRewarded(unit); });
}

void ServicesManager::UnsubscribeAdEvents() {
    for (const std::function<void()>& unsubscribe : adSubscriptions_) unsubscribe();
    adSubscriptions_.clear();
}

void ServicesManager::DelayedPfLogin() {
    Record("DelayedPfLogin", {});
    PlayfabLoginManager* login = PlayfabLoginManager::Instance();
    ENSURE_OR_RETURN(login, "ServicesManager:DelayedPfLogin - no PlayfabLoginManager to sign in with");
    login->gameObject().SendMessage("Login");
}

// ---- the ad start-up ----

void ServicesManager::Init() {
    Record("Init", {});
    consentDone = false;
    // A retried sign-in can lead here again; the SDK and the ticks are started once.
    if (loadedOnce) return;
    loadedOnce = true;
    engine::Log("ServicesManager == Started by SDK Init");
    StartupProgressTick();
    if (engine::AdNetwork* ads = Services::Ads()) {
        engine::Signal<>& ready = ads->events().sdkInitialized;
        // Hooked before InitializeSdk, so a ready event raised during that call is not missed.
        const int token = ready.Add([this] { OnInitSdkEvent(); });
        sdkInitializedUnsubscribe_ = [&ready, token] { ready.Remove(token); };
        ads->SetSdkKey(applovinSdkKey);
        ads->InitializeSdk();
    } else {
        engine::LogError("ServicesManager:Init - no ad network: no ad will load");
    }
    StartCoroutine(ConnectAttributionLater());
}

engine::Coroutine ServicesManager::ConnectAttributionLater() {
    co_await engine::WaitForSeconds{0.5f};
    if (engine::AttributionService* attribution = Services::Attribution()) attribution->Connect(tenjinKey);
}

void ServicesManager::OnInitSdkEvent() {
    if (followUpStarted_) return;  // the follow-up loads the units once
    followUpStarted_ = true;
    StartCoroutine(AdStartupFollowUp());
}

// Spreads the work over about a second: a tick at once, a tick and the loads after 0.5 s, then
// after another 0.5 s the release of the ad interval count and a last tick.
engine::Coroutine ServicesManager::AdStartupFollowUp() {
    engine::Log("ServicesManager: the ad SDK is initialised");
    consentDone = engine::Services::Store().HasKey(StorageKeys::kConsentShown);
    StartupProgressTick();
    co_await engine::WaitForSeconds{0.5f};
    StartupProgressTick();
    LoadAllUnits();
    co_await engine::WaitForSeconds{0.5f};
    initialized = true;
    StartupProgressTick();
}

void ServicesManager::LoadAllUnits() {
    engine::AdNetwork* ads = Services::Ads();
    if (ads == nullptr) return;
    for (const ActiveAdConfig& unit : activeRewardedUnits) ads->LoadRewardedAd(unit.adId);
    LoadAllInterstitials();
}

void ServicesManager::LoadAllInterstitials() {
    engine::AdNetwork* ads = Services::Ads();
    if (ads == nullptr) return;
    for (const ActiveAdConfig& unit : activeInterstitialUnits) ads->LoadInterstitial(unit.adId);
}

// Each tick waits for the sum of all steps so far, so ticks started together arrive one after
// another. From 0, steps of 0.1, 0.2 and 0.05 give waits of 0.1, 0.3 and 0.35 s.
void ServicesManager::StartupProgressTick() {
    editorVal += TickStep();
    StartCoroutine(CountStartupTick(editorVal));
}

// Ticks are counted, not loaded ads: the total to reach is the number of rewarded units. With
// three units the third tick raises currentCount to 3, tells the loader false, turns ready and
// tells it true; a fourth tells it true once. With no units the first tick is enough.
engine::Coroutine ServicesManager::CountStartupTick(float wait) {
    co_await engine::WaitForSeconds{wait};
    maxCount = static_cast<int>(activeRewardedUnits.size());
    currentCount += 1;
    SdkStartupListener* loader = engine::Object::FindObjectOfType<SdkStartupListener>();
    lms = dynamic_cast<engine::Component*>(loader);
    if (loader != nullptr) loader->OnUpdateFromSDK(TickStep(), readyForSceneLoad);
    if (currentCount >= maxCount && !readyForSceneLoad) {
        readyForSceneLoad = true;
        currentCount = maxCount;
        engine::Log("ServicesManager:ALL EDITOR RV's LOADED... Ready for scene change.");
        if (loader != nullptr) loader->OnUpdateFromSDK(TickStep(), true);
    }
}

std::string ServicesManager::GetGaRemoteConfigs() const {
    const engine::GameAnalytics* analytics = Services::Analytics();
    if (analytics == nullptr || !analytics->RemoteValuesReady()) return "";
    return analytics->RemoteValue("activeConfig", "A");
}

// ---- the ad interval ----

void ServicesManager::FixedUpdate() {
    if (!initialized) return;
    // Physics steps follow the world's time scale: the count stands still while the world is paused.
    currentIntervalTime += engine::Time::fixedUnscaledDeltaTime();
    // Held at the limit instead of growing on. canShowAd then stays true until ResetAdCounters;
    // with a limit of 30 s and steps of 0.02 s it takes 1500 steps to get here.
    if (currentIntervalTime >= minAdInterval) {
        canShowAd = true;
        currentIntervalTime = minAdInterval;
    }
}

void ServicesManager::ResetAdCounters() {
    Record("ResetAdCounters", {});
    canShowAd = false;
    currentIntervalTime = 0;
}

// ---- rewarded videos ----

void ServicesManager::ShowRewardedVideo(AdCallBack callback, const std::string& identifier,
                                        const std::string& placementId) {
    Record("ShowRewardedVideo", {identifier, placementId});
    // Stored before any check. It replaces a request still waiting, whose reward is then no longer
    // paid, and it stays even when no ad is shown below.
    adCallBack = std::move(callback);
    // Until an ad is shown for this request no reward event can match: one started for the
    // previous request must not pay this one.
    adCallBackUnit_.clear();
    ENSURE_OR_RETURN(!activeRewardedUnits.empty(),
                     "ServicesManager:ShowRewardedVideo - no rewarded ad units: nothing to show for " + placementId);
    activeRvIndex = std::clamp(activeRvIndex, 0, static_cast<int>(activeRewardedUnits.size()) - 1);
    const ActiveAdConfig unit = activeRewardedUnits[static_cast<std::size_t>(activeRvIndex)];
    // Turns through the units in order: with three, 0, 1, 2 and 0 again. It moves on even when no
    // ad is shown, and the log line below prints the next index, not the one in use.
    activeRvIndex = (activeRvIndex + 1) % static_cast<int>(activeRewardedUnits.size());
    engine::Log("ServicesManager:ShowRewardedVideo = " + unit.adId + ", activeRvIndex = " + std::to_string(activeRvIndex));
    // The ad interval has not passed: nothing is shown and nothing reported, but the callback
    // stays for CompleteRewardedVideo or GiveRewardEditor.
    if (!canShowAd) return;
    // The dummy is a developer's aid: a player's run gets the ad network's ad whatever the scene says.
    if (dummyAdsEnabled && IsDeveloperRun()) {
        if (engine::GameObject* screen = dummyRv.get()) screen->SetActive(true);
        return;
    }
    engine::AdNetwork* ads = Services::Ads();
    if (ads != nullptr && ads->IsRewardedAdReady(unit.adId)) {
        AdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo, "MaxMediation", placementId);
        const std::string area = ActiveAreaName("ShowRewardedVideo");
        LogRvInitiatedDesignEventOnRvStartSuccess(placementId, area, PlayerLevelNow("ShowRewardedVideo"));
        // Set before the show call, so a reward event raised inside it already finds its unit.
        adCallBackUnit_ = unit.adId;
        ads->ShowRewardedAd(unit.adId);
    } else {
        engine::Log("ServicesManager:ShowRewardedVideo: AD " + identifier + " NOT READY");
        AdEvent(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, "MaxMediation", placementId);
    }
}

void ServicesManager::OnRewardedReward(const std::string& unit, const engine::AdInfo& info) {
    engine::Log("ServicesManager:OnRvCompleted:VIDEO AD COMPLETED. Giving reward.");
    AdEvent(engine::AdAction::RewardReceived, engine::AdType::RewardedVideo, "ApplovinMax", info.adUnitIdentifier);
    SendAdRevenueReport(info, "RewardedVideo");
    // The reward belongs to the waiting request whose ad this unit showed. It is taken now, so
    // a request made before the end of this frame cannot swap it, and it is paid once.
    if (adCallBack && adCallBackUnit_ == unit) {
        adCallBackUnit_.clear();
        StartCoroutine(GiveReward(std::exchange(adCallBack, AdCallBack())));
    } else {
        engine::Log("ServicesManager: no waiting request showed " + unit + "; nothing to give");
    }
    engine::Log("ServicesManager:OnRvComplete");
}

// The callback is taken by value and lives in the coroutine, out of reach of later requests and
// scene loads. It runs once the frame ends; an empty one is passed over without a log line.
engine::Coroutine ServicesManager::GiveReward(AdCallBack reward) {
    co_await engine::WaitForEndOfFrame{};
    if (reward && !reward.Run()) engine::Log("ServicesManager: the reward's owner is gone; nothing to give");
}

void ServicesManager::GiveRewardEditor() {
    Record("GiveRewardEditor", {});
    if (engine::GameObject* screen = dummyRv.get()) screen->SetActive(false);
    adCallBackUnit_.clear();
    StartCoroutine(GiveReward(std::exchange(adCallBack, AdCallBack())));
}

// Pays at once instead of at the end of the frame. The callback is taken out before it runs, so a
// new request made inside it is kept and not overwritten.
bool ServicesManager::CompleteRewardedVideo() {
    adCallBackUnit_.clear();
    return std::exchange(adCallBack, AdCallBack()).Run();
}

void ServicesManager::ReloadSpecificRewarded(const std::string& adUnitId) {
    engine::Log("ServicesManager:ReloadSpecificRewarded = " + adUnitId);
    if (engine::AdNetwork* ads = Services::Ads()) ads->LoadRewardedAd(adUnitId);
}

void ServicesManager::OnRewardedLoaded(const std::string& unit) {
    engine::Log("ServicesManager:RV " + unit + " LOADED...");
    loadFailuresInARow_.erase(RetryKey(unit, true));
    // Reloads later in the game also end here; only in the scene with build index 0 do they count
    // as start-up progress.
    if (engine::SceneManager::GetActiveScene().buildIndex == 0) StartupProgressTick();
}

void ServicesManager::OnRewardedLoadFailed(const std::string& unit) {
    engine::Log("ServicesManager:RV failed to load...");
    // A failed load ticks as well, so a unit without an ad does not hold up the scene change.
    StartupProgressTick();
    RetryLoad(unit, true);
}

void ServicesManager::OnRewardedDisplayFailed(const std::string& unit, const engine::AdInfo& info) {
    engine::Log("ServicesManager:OnRewardedAdFailedToDisplayEvent");
    ReloadSpecificRewarded(unit);
    AdEvent(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, info.networkName, unit);
}

void ServicesManager::RetryLoad(const std::string& unit, bool rewarded) {
    const std::string key = RetryKey(unit, rewarded);
    // insert reports false when the key was there. The key is freed only when the retry runs, so a
    // burst of failures counts as one and does not lengthen the delay.
    if (!retryPending_.insert(key).second) return;  // the same failure again: its next try is waiting
    const int failures = ++loadFailuresInARow_[key];
    // Doubles with each failure in a row: the first waits kFirstRetryDelay, the third four times
    // that, up to kMaxRetryDelay. The exponent stops at 30 to keep the power bounded however long
    // the row gets.
    const double delay = std::min(kMaxRetryDelay, kFirstRetryDelay * std::pow(2.0, std::min(failures - 1, 30)));
    engine::Log("ServicesManager: " + std::string(rewarded ? "RV " : "Interstitial ") + unit + " tries to load again in " +
                engine::NumberText(delay) + " s");
    Defer(delay, [this, unit, rewarded, key] {
        // Freed before the load, or a failure of that load would be ignored and the retries would
        // end.
        retryPending_.erase(key);
        engine::AdNetwork* ads = Services::Ads();
        if (ads == nullptr) return;
        if (rewarded) ads->LoadRewardedAd(unit);
        else ads->LoadInterstitial(unit);
    });
}

// ---- interstitials ----

void ServicesManager::ShowInterstitial() {
    Record("ShowInterstitial", {});
    const PlayfabLoginManager* login = PlayfabLoginManager::Instance();
    ENSURE_OR_RETURN(login, "ServicesManager:ShowInterstitial - no PlayfabLoginManager to read the interstitial switch from");
    // Unlike rewarded videos, interstitials do not ask canShowAd; their switch is
    // useInterstitials, which is the scene's value until title data replaces it.
    if (!login->remoteConfig.generalSettings.useInterstitials) {
        engine::Log("ServicesManager:ShowInterstitial - disabled by remote config.");
        return;
    }
    ENSURE_OR_RETURN(!activeInterstitialUnits.empty(), "ServicesManager:ShowInterstitial - no interstitial ad units");
    // The first unit alone is shown, although LoadAllInterstitials loads each one.
    const std::string unit = activeInterstitialUnits.front().adId;
    engine::AdNetwork* ads = Services::Ads();
    if (ads != nullptr && ads->IsInterstitialReady(unit)) {
        engine::Log("ServicesManager:ShowInterstitial = " + unit);
        AdEvent(engine::AdAction::Show, engine::AdType::Interstitial, "MaxSDK", unit);
        ads->ShowInterstitial(unit);
    } else {
        AdEvent(engine::AdAction::FailedShow, engine::AdType::Interstitial, "MaxSDK", unit);
    }
}

void ServicesManager::TestShowInterstitial() {
    Record("TestShowInterstitial", {});
    ShowInterstitial();
}

void ServicesManager::ShowInterstitialDelayed() {
    Record("ShowInterstitialDelayed", {});
    StartCoroutine(ShowInterstitialAfter(1.0f));
}

engine::Coroutine ServicesManager::ShowInterstitialAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    ShowInterstitial();
}

void ServicesManager::OnInterstitialLoaded(const std::string& unit) {
    engine::Log("ServicesManager:Interstitial " + unit + " LOADED...");
    loadFailuresInARow_.erase(RetryKey(unit, false));
}

// Retries like a rewarded unit but sends no tick: interstitials do not count for the scene change.
void ServicesManager::OnInterstitialLoadFailed(const std::string& unit, const std::string& why) {
    engine::Log("ServicesManager:Interstitial failed to load: " + why);
    RetryLoad(unit, false);
}

void ServicesManager::OnInterstitialDisplayed(const std::string& unit, const engine::AdInfo& info) {
    AdEvent(engine::AdAction::Show, engine::AdType::Interstitial, "ApplovinMax", unit);
    SendAdRevenueReport(info, "Interstitial");
    LoadAllInterstitials();
}

// ---- other SDK events ----

void ServicesManager::OnConsentDialogDismissed() {
    consentDone = true;
    engine::Services::Store().SetInt(StorageKeys::kConsentShown, 1);
    StartupProgressTick();
}

void ServicesManager::OnSceneLoaded(const engine::Scene& scene) {
    engine::Log("OnSceneLoaded = " + scene.name + " loaded...");
    // A reward asked for in the scene that went cannot reach into the new one.
    if (adCallBack) engine::Log("ServicesManager: the waiting ad reward was dropped by the scene load");
    adCallBack = AdCallBack();
    // Cleared with the callback, so an ad still open from the old scene pays nothing to a later
    // request.
    adCallBackUnit_.clear();
}

// Interstitials are reported when displayed, rewarded videos when the reward arrives, so a video
// left early sends nothing from here. Each SDK is optional, and the revenue goes out unconverted
// as US dollars.
void ServicesManager::SendAdRevenueReport(const engine::AdInfo& info, const std::string& adType) {
    const double revenue = info.revenue;
    if (engine::SocialAppEvents* social = Services::Social()) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        parameters["adRevenue"] = revenue;
        parameters["adType"] = adType;
        social->LogPurchase(revenue, "USD", parameters);
    }
    if (engine::AppAnalytics* app = Services::AppAnalyticsSdk()) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        parameters["ad_platform"] = "AppLovin";
        parameters["ad_source"] = info.networkName;
        parameters["ad_unit_name"] = info.adUnitIdentifier;
        parameters["ad_format"] = info.adFormat;
        parameters["value"] = revenue;
        parameters["currency"] = "USD";
        app->LogEvent("ad_impression", parameters);
    }
}

// ---- operations nothing in the game calls ----

void ServicesManager::InitializeAds() {
    Record("InitializeAds", {});
    _gameId = _androidGameId;  // the desktop is no iPhone
}

void ServicesManager::OnGameEventManagerInitialized() {
    engine::Log("ServicesManager:OnGameEventManagerInitialized");
    initialized = true;
}

// The follow-up in one step: loads, one tick and the interval count, without waits and without
// reading the consent key.
void ServicesManager::OnMaxInitialized() {
    LoadAllUnits();
    StartupProgressTick();
    initialized = true;
}

std::string ServicesManager::GetRewardedAdUnitIdViaPlacementName(const std::string& pName) const {
    if (const ActiveAdConfig* unit = GetRewardedAdUnitObjectViaPlacementName(pName)) return unit->adId;
    return Services::DeviceSettings().fallbackRewardedUnitId;
}

// The pointer leads into activeRewardedUnits and holds only while that list is unchanged. With two
// units of one placement the first is found; none gives null.
const ActiveAdConfig* ServicesManager::GetRewardedAdUnitObjectViaPlacementName(const std::string& pName) const {
    for (const ActiveAdConfig& unit : activeRewardedUnits)
        if (unit.placementName == pName) return &unit;
    return nullptr;
}

const ActiveAdConfig* ServicesManager::GetRewardedAdUnitObjectViaAdUnitId(const std::string& aId) const {
    for (const ActiveAdConfig& unit : activeRewardedUnits)
        if (unit.adId == aId) return &unit;
    return nullptr;
}

void ServicesManager::OnRvFinalCallback(const std::string& adUnitId) {
    engine::Log("ServicesManager: " + adUnitId + " shown!");
}

// ---- the call log (a test aid) ----

std::vector<ServicesCall> ServicesManager::CallsOf(const std::string& operation) const {
    std::vector<ServicesCall> out;
    for (const ServicesCall& call : calls_) {
        if (call.operation == operation) out.push_back(call);
    }
    return out;
}

// Called at the top of an operation, before its checks: the log also holds calls that then did
// nothing.
void ServicesManager::Record(std::string operation, std::vector<std::string> arguments) {
    calls_.push_back(ServicesCall{std::move(operation), std::move(arguments)});
}

}  // namespace QEL
