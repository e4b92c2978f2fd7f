#pragma once
// The ad-mediation SDK, as the game sees it: rewarded videos and interstitials by ad unit id,
// each loaded before it can be shown, and the events the SDK raises about them. Events are
// raised on the main thread, never inside the call that caused them.
//
// Implementations: LocalAdNetwork (the desktop's simulated network, with its on-screen overlay)
// and ScriptedAdNetwork (tests raise every event by hand).

#include <string>

#include "engine/services/Signal.h"

namespace engine {

// What the SDK tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;  // the unit the ad belongs to
    std::string networkName;       // the network that served it ("Simulated" for the local one)
    std::string adFormat;          // "REWARDED" or "INTER"
    double revenue = 0.0;          // what the impression earned, in US dollars; 0 when nothing was earned
};

struct AdNetworkEvents {
    Signal<> sdkInitialized;
    // The ad SDK's own consent dialog was closed by the player.
    Signal<> consentDialogDismissed;

    Signal<const std::string& /*unit*/, const AdInfo&> rewardedLoaded;
    Signal<const std::string& /*unit*/, const std::string& /*why*/> rewardedLoadFailed;
    Signal<const std::string& /*unit*/, const AdInfo&> rewardedDisplayed;
    Signal<const std::string& /*unit*/, const AdInfo&> rewardedDisplayFailed;
    // The player watched long enough to earn the reward.
    Signal<const std::string& /*unit*/, const AdInfo&> rewardedReceivedReward;
    // The ad was closed, with or without its reward.
    Signal<const std::string& /*unit*/, const AdInfo&> rewardedHidden;

    Signal<const std::string& /*unit*/, const AdInfo&> interstitialLoaded;
    Signal<const std::string& /*unit*/, const std::string& /*why*/> interstitialLoadFailed;
    Signal<const std::string& /*unit*/, const AdInfo&> interstitialDisplayed;
    Signal<const std::string& /*unit*/, const AdInfo&> interstitialDisplayFailed;
    Signal<const std::string& /*unit*/, const AdInfo&> interstitialHidden;

    // Impression-level revenue of every ad shown, whatever its format: what the analytics SDK's
    // revenue hook listens to.
    Signal<const std::string& /*unit*/, const AdInfo&> adRevenuePaid;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The SDK key the build supplies. Implementations never log or write it.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the SDK; sdkInitialized follows once it is ready (again after every call).
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Loads one ad of the unit; rewardedLoaded or rewardedLoadFailed follows (interstitials alike).
    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    // True only while a loaded ad of the unit can be shown now.
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    // Shows the unit's loaded ad (which is used up); a unit with none raises the display-failed event.
    virtual void ShowRewardedAd(const std::string& unitId) = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;

    AdNetworkEvents& events() { return events_; }

protected:
    AdNetworkEvents events_;
};

}  // namespace engine
