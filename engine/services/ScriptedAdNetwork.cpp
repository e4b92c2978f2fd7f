/*
 * Plays both sides of an ad SDK under a test's control. Calls from the game are appended to calls_
 * and raise nothing; the test then calls methods such as Loaded or Reward, which raise the
 * matching signal in events_ with ad info built by InfoFor. The two ready sets link the sides:
 * loading adds a unit, showing removes it, and the game's readiness queries read them.
 */
#include "engine/services/ScriptedAdNetwork.h"

#include <algorithm>

namespace engine {

int ScriptedAdNetwork::CountCalls(const std::string& call) const {
    // Compares whole entries, unit included: after "LoadRewardedAd rv-1", counting
    // "LoadRewardedAd" gives 0.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

AdInfo ScriptedAdNetwork::InfoFor(const std::string& unitId, bool rewarded, double revenue) const {
    return AdInfo{unitId, networkName, rewarded ? "REWARDED" : "INTER", revenue};
}

void ScriptedAdNetwork::FinishInitialization() {
    initialized_ = true;
    events_.sdkInitialized.Raise();
}

void ScriptedAdNetwork::Loaded(const std::string& unitId) {
    // Readiness changes before the event, so a handler may show the ad at once. The set holds a
    // unit once: two loads followed by one show leave it not ready.
    readyRewarded_.insert(unitId);
    events_.rewardedLoaded.Raise(unitId, InfoFor(unitId, true));
}

void ScriptedAdNetwork::LoadFailed(const std::string& unitId, const std::string& why) {
    readyRewarded_.erase(unitId);
    events_.rewardedLoadFailed.Raise(unitId, why);
}

void ScriptedAdNetwork::InterstitialLoaded(const std::string& unitId) {
    readyInterstitials_.insert(unitId);
    events_.interstitialLoaded.Raise(unitId, InfoFor(unitId, false));
}

void ScriptedAdNetwork::InterstitialLoadFailed(const std::string& unitId, const std::string& why) {
    readyInterstitials_.erase(unitId);
    events_.interstitialLoadFailed.Raise(unitId, why);
}

void ScriptedAdNetwork::SetRewardedReady(const std::string& unitId, bool ready) {
    if (ready) readyRewarded_.insert(unitId);
    else readyRewarded_.erase(unitId);
}

void ScriptedAdNetwork::SetInterstitialReady(const std::string& unitId, bool ready) {
    if (ready) readyInterstitials_.insert(unitId);
    else readyInterstitials_.erase(unitId);
}

void ScriptedAdNetwork::Reward(const std::string& unitId, double revenue) {
    events_.rewardedReceivedReward.Raise(unitId, InfoFor(unitId, true, revenue));
}

void ScriptedAdNetwork::Hidden(const std::string& unitId) { events_.rewardedHidden.Raise(unitId, InfoFor(unitId, true)); }

void ScriptedAdNetwork::DisplayFailed(const std::string& unitId, const std::string& network) {
    AdInfo info = InfoFor(unitId, true);
    // Only this event's copy gets the given network; the networkName member stays as it was for
    // later events.
    info.networkName = network;
    events_.rewardedDisplayFailed.Raise(unitId, info);
}

void ScriptedAdNetwork::InterstitialDisplayed(const std::string& unitId, double revenue) {
    const AdInfo info = InfoFor(unitId, false, revenue);
    events_.interstitialDisplayed.Raise(unitId, info);
    // Revenue handlers run after the displayed handlers and get the same info, so both see one
    // revenue figure.
    events_.adRevenuePaid.Raise(unitId, info);
}

void ScriptedAdNetwork::ConsentDismissed() { events_.consentDialogDismissed.Raise(); }

void ScriptedAdNetwork::SetSdkKey(const std::string& key) {
    sdkKey_ = key;
    // The entry leaves the key out, so a printed call list does not reveal it.
    calls_.push_back("SetSdkKey");
}

void ScriptedAdNetwork::InitializeSdk() { calls_.push_back("InitializeSdk"); }

void ScriptedAdNetwork::LoadRewardedAd(const std::string& unitId) { calls_.push_back("LoadRewardedAd " + unitId); }

void ScriptedAdNetwork::LoadInterstitial(const std::string& unitId) { calls_.push_back("LoadInterstitial " + unitId); }

void ScriptedAdNetwork::ShowRewardedAd(const std::string& unitId) {
    calls_.push_back("ShowRewardedAd " + unitId);
    // The call is noted even for a unit that was not ready; erasing an absent unit does nothing.
    readyRewarded_.erase(unitId);
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& unitId) {
    calls_.push_back("ShowInterstitial " + unitId);
    readyInterstitials_.erase(unitId);
}

}  // namespace engine
