#pragma once
// The reporting SDKs, as the game sees them: game analytics (design, progression, resource and ad
// events, remote values, the ad-revenue hook), install attribution (named events), social app
// events (start-up, app activation, purchase logs, the hide callback) and the app backend's
// analytics (named events with parameters). All of it is fire and forget: nothing returns an
// error and nothing is retried by the game.
//
// Implementations: the Local* classes record each event as one JSON line in a file of the data
// folder (LocalEventServices.h); RecordingServices keeps them in memory for tests. Each event's
// JSON form is written by ServiceEventJson.h, the same for both.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/AdNetwork.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, FailedShow, RewardReceived };
enum class AdType { RewardedVideo, Interstitial };

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Remote values arrive some time after Initialize; until then RemoteValue is not to be asked.
    virtual bool RemoteValuesReady() const = 0;
    // The remote value of `key`, or `fallback` when it has none.
    virtual std::string RemoteValue(const std::string& key, const std::string& fallback) const = 0;

    virtual void DesignEvent(const std::string& name, std::optional<float> value) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2, int score) = 0;
    virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId) = 0;
    virtual void AdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) = 0;
    // The impression-revenue hook: one ad shown, as the ad SDK reported it; `source` names the
    // mediation SDK it came from.
    virtual void AdImpression(const std::string& source, const AdInfo& info) = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // Connects with the attribution key the build supplies; the key is never logged or written.
    virtual void Connect(const std::string& key) = 0;
    virtual void SendEvent(const std::string& name, const std::string& value) = 0;
};

class SocialAppEvents {
public:
    virtual ~SocialAppEvents() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitialized` runs once the attempt has ended (IsInitialized then tells how); `onHide`
    // runs whenever the SDK covers the game or uncovers it (true: the game is shown again).
    virtual void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide) = 0;
    virtual void ActivateApp() = 0;
    // `parameters` is a JSON object (text key -> value).
    virtual void LogPurchase(double amount, const std::string& currency, const nlohmann::ordered_json& parameters) = 0;
};

class AppAnalytics {
public:
    virtual ~AppAnalytics() = default;
    // `parameters` is a JSON object whose members keep their order.
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;
};

}  // namespace engine
