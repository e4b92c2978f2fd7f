#pragma once
// The desktop's reporting SDKs: each records what the game reports as JSON lines in a file of
// the data folder (ServiceEventJson.h gives the form) and sends nothing anywhere. Each says once,
// in the log, where its events go.
//
//   analytics.jsonl      LocalGameAnalytics   design, progression, resource, ad events, impressions
//   attribution.jsonl    LocalAttribution     the connection (whether a key was given) and named events
//   social-events.jsonl  LocalSocialAppEvents start-up, app activation, purchase logs
//   app-analytics.jsonl  LocalAppAnalytics    named events with parameters

#include <filesystem>
#include <map>
#include <string>

#include "engine/services/EventServices.h"
#include "engine/services/JsonLinesFile.h"

namespace engine {

class LocalGameAnalytics final : public GameAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `remoteValues` stand for the remote configuration: there is no remote side, so they are
    // what the build gives (usually none, and every key reads its fallback). They are ready once
    // Initialize has run.
    explicit LocalGameAnalytics(const std::filesystem::path& dataFolder,
                                std::map<std::string, std::string> remoteValues = {});

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    bool RemoteValuesReady() const override { return initialized_; }
    std::string RemoteValue(const std::string& key, const std::string& fallback) const override;
    void DesignEvent(const std::string& name, std::optional<float> value) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                          int score) override;
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                       const std::string& itemId) override;
    void AdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) override;
    void AdImpression(const std::string& source, const AdInfo& info) override;

private:
    JsonLinesFile file_;
    std::map<std::string, std::string> remoteValues_;
    bool initialized_ = false;
};

class LocalAttribution final : public AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    explicit LocalAttribution(const std::filesystem::path& dataFolder);
    void Connect(const std::string& key) override;
    void SendEvent(const std::string& name, const std::string& value) override;

private:
    JsonLinesFile file_;
};

class LocalSocialAppEvents final : public SocialAppEvents {
public:
    static constexpr const char* kFileName = "social-events.jsonl";
    explicit LocalSocialAppEvents(const std::filesystem::path& dataFolder);
    bool IsInitialized() const override { return initialized_; }
    // Initialises at once and runs `onInitialized` before returning. Nothing of this SDK ever
    // covers the game, so `onHide` is never called.
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide) override;
    void ActivateApp() override;
    void LogPurchase(double amount, const std::string& currency, const nlohmann::ordered_json& parameters) override;

private:
    JsonLinesFile file_;
    bool initialized_ = false;
};

class LocalAppAnalytics final : public AppAnalytics {
public:
    static constexpr const char* kFileName = "app-analytics.jsonl";
    explicit LocalAppAnalytics(const std::filesystem::path& dataFolder);
    void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;

private:
    JsonLinesFile file_;
};

}  // namespace engine
