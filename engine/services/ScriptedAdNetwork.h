#pragma once
// The ad network for tests: it does nothing by itself. It notes every call the game makes, and
// the test raises each SDK event when it wants, as the real SDK would later on the main thread.
//
//     engine::ScriptedAdNetwork ads;
//     engine::Services::SetAds(&ads);
//     services->Init();
//     ads.FinishInitialization();          // sdkInitialized
//     ads.Loaded("rv-1");                  // rewardedLoaded; the unit is ready from now on
//     … ShowRewardedVideo …                // the unit is shown (calls() says so) and used up
//     ads.Reward("rv-1");                  // rewardedReceivedReward

#include <set>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace engine {

class ScriptedAdNetwork final : public AdNetwork {
public:
    // ---- what the game asked, oldest first: "SetSdkKey", "InitializeSdk", "LoadRewardedAd rv-1",
    // "LoadInterstitial in-1", "ShowRewardedAd rv-1", "ShowInterstitial in-1" ----
    const std::vector<std::string>& calls() const { return calls_; }
    int CountCalls(const std::string& call) const;
    void ClearCalls() { calls_.clear(); }
    // The key the game set last (tests check the setting is passed on; it is in memory only).
    const std::string& sdkKey() const { return sdkKey_; }

    // ---- the SDK's side ----
    void FinishInitialization();
    void Loaded(const std::string& unitId);  // rewarded; ready until shown
    void LoadFailed(const std::string& unitId, const std::string& why = "no fill");
    void InterstitialLoaded(const std::string& unitId);
    void InterstitialLoadFailed(const std::string& unitId, const std::string& why = "no fill");
    // An ad of the unit becomes ready (or not) without any event.
    void SetRewardedReady(const std::string& unitId, bool ready);
    void SetInterstitialReady(const std::string& unitId, bool ready);
    void Reward(const std::string& unitId, double revenue = 0.0);
    void Hidden(const std::string& unitId);
    void DisplayFailed(const std::string& unitId, const std::string& networkName = "TestNetwork");
    void InterstitialDisplayed(const std::string& unitId, double revenue = 0.0);
    void ConsentDismissed();
    // The network name and format the events' ad info carries.
    AdInfo InfoFor(const std::string& unitId, bool rewarded, double revenue = 0.0) const;
    std::string networkName = "TestNetwork";

    // ---- AdNetwork ----
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& unitId) override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsRewardedAdReady(const std::string& unitId) const override { return readyRewarded_.count(unitId) > 0; }
    bool IsInterstitialReady(const std::string& unitId) const override { return readyInterstitials_.count(unitId) > 0; }
    // A ready unit is used up; nothing is raised (the test raises what follows).
    void ShowRewardedAd(const std::string& unitId) override;
    void ShowInterstitial(const std::string& unitId) override;

private:
    std::vector<std::string> calls_;
    std::string sdkKey_;
    bool initialized_ = false;
    std::set<std::string> readyRewarded_;
    std::set<std::string> readyInterstitials_;
};

}  // namespace engine
