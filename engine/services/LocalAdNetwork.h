#pragma once
// The desktop's ad network: a simulation that behaves like the ad-mediation SDK towards the game
// and shows a plainly labelled "Simulated ad" screen instead of an ad. Nothing is fetched, no ad
// network is asked, no money is earned (every ad's revenue is 0).
//
// - InitializeSdk: ready `initDelay` seconds later (unscaled time), then sdkInitialized.
// - A load: `loadDelay` seconds later the unit is ready (loaded), or, when `loadsFail` is set,
//   the load fails. A unit already loaded or loading is not loaded twice.
// - A show of a ready unit puts the screen up (ScreenOverlay): from the next frame on the world
//   stands still while it is up. The first Advance raises displayed and the impression's
//   revenue; a rewarded ad earns its reward after `rewardAfter` seconds of being watched. The
//   player closes it with its Close button (or Escape); closing raises hidden, with or without
//   the reward. With `closesByItself` (a run nobody watches, headless) the screen closes on its
//   own once the reward is earned, or after `interstitialLength` for an interstitial.
// - A show of a unit that is not ready, or while another ad is up, raises display-failed.
//
// Timed events ride the current world's scheduler (DeferredCalls, unscaled) and stop when this
// network is destroyed; the rest is raised from Advance and HandleInput, which the run loop
// calls between world frames. Events are never raised inside the call that caused them.

#include <map>
#include <optional>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/render/DrawList.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ScreenOverlay.h"

namespace engine {

struct LocalAdSettings {
    double initDelay = 1.0;           // seconds from InitializeSdk to sdkInitialized, >= 0
    double loadDelay = 0.5;           // seconds from a load to its result, >= 0
    bool loadsFail = false;           // every load fails, as a network with no ads to serve
    double rewardAfter = 5.0;         // seconds a rewarded ad is watched before it pays, >= 0
    bool closesByItself = false;      // the screen closes on its own once it is done
    double interstitialLength = 3.0;  // seconds an interstitial stays up when it closes by itself
};

class LocalAdNetwork final : public AdNetwork, public ScreenOverlay {
public:
    static constexpr const char* kNetworkName = "Simulated";

    explicit LocalAdNetwork(LocalAdSettings settings = {});

    // ---- AdNetwork ----
    void SetSdkKey(const std::string& key) override { keySet_ = !key.empty(); }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& unitId) override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsRewardedAdReady(const std::string& unitId) const override;
    bool IsInterstitialReady(const std::string& unitId) const override;
    void ShowRewardedAd(const std::string& unitId) override;
    void ShowInterstitial(const std::string& unitId) override;

    // ---- ScreenOverlay ----
    bool up() const override { return showing_.has_value(); }
    void Advance(double dt) override;
    void HandleInput(const InputEvent& event, glm::vec2 screen) override;
    void Draw(DrawList& frame, glm::vec2 screen) const override;

    // The ad on screen.
    struct Showing {
        bool rewarded = false;      // a rewarded video; else an interstitial
        std::string unit;
        double seconds = 0.0;       // real seconds it has been up (Advance)
        bool displayed = false;     // its displayed event has been raised
        bool rewardEarned = false;  // its reward event has been raised (rewarded only)
    };
    const std::optional<Showing>& showing() const { return showing_; }
    // The player's press of Close: hides the ad (hidden follows at once, from here).
    void Close();
    // Where the Close button is on a screen of `screen` pixels (from the bottom-left).
    static UiClip CloseButton(glm::vec2 screen);

    const LocalAdSettings& settings() const { return settings_; }
    bool sdkKeySet() const { return keySet_; }

private:
    enum class UnitState { None, Loading, Ready };
    using Units = std::map<std::string, UnitState>;

    void Load(Units& units, const std::string& unitId, bool rewarded);
    void Show(bool rewarded, const std::string& unitId);
    AdInfo InfoFor(const std::string& unitId, bool rewarded) const;
    // Runs `call` `delay` seconds from now on the current world's scheduler, unless this network
    // is gone by then.
    void Later(double delay, std::function<void()> call);

    LocalAdSettings settings_;
    bool initialized_ = false;
    bool keySet_ = false;  // a key was given; the key itself is not kept
    Units rewarded_;       // by unit id; a unit never asked for is None
    Units interstitials_;
    std::optional<Showing> showing_;  // empty while no ad is up
    Lifetime lifetime_;               // ends with the network: its pending calls are dropped
};

}  // namespace engine
