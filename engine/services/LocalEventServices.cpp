/*
 * Records reporting calls by passing each one's arguments to an event_json builder and appending
 * the result to the class's own JsonLinesFile. The calls run straight through, with no queue, and
 * Append's result is dropped, so a failed write never reaches the game. Events are recorded
 * whether or not Initialize or Connect came first. Each file object counts its own bytes, so keep
 * one instance of a class per data folder.
 */
#include "engine/services/LocalEventServices.h"

#include "engine/services/ServiceEventJson.h"

namespace engine {
// The file is not touched here; it is created by the first event appended.
LocalGameAnalytics::LocalGameAnalytics(const std::filesystem::path& dataFolder,
                                       std::map<std::string, std::string> remoteValues)
    : file_(dataFolder / kFileName, "Game analytics"), remoteValues_(std::move(remoteValues)) {}

// The flag is set whatever becomes of the write, so remote values become ready even when the file
// cannot be opened.
void LocalGameAnalytics::Initialize() {
    initialized_ = true;
    file_.Append(event_json::Named("initialize"));
}

// A key stored with an empty value returns that empty text; the fallback is used only when the key
// is absent.
std::string LocalGameAnalytics::RemoteValue(const std::string& key, const std::string& fallback) const {
    auto it = remoteValues_.find(key);
    return it == remoteValues_.end() ? fallback : it->second;
}

// The optional is passed on as it is, so the builder can tell an event without a value from one
// with 0.
void LocalGameAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    file_.Append(event_json::Design(name, value));
}

void LocalGameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                          const std::string& progression2, int score) {
    file_.Append(event_json::Progression(status, progression1, progression2, score));
}

void LocalGameAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId) {
    file_.Append(event_json::Resource(flow, currency, amount, itemType, itemId));
}

void LocalGameAnalytics::AdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) {
    file_.Append(event_json::Ad(action, type, sdkName, placement));
}

void LocalGameAnalytics::AdImpression(const std::string& source, const AdInfo& info) {
    file_.Append(event_json::Impression(source, info));
}

LocalAttribution::LocalAttribution(const std::filesystem::path& dataFolder)
    : file_(dataFolder / kFileName, "Attribution") {}

void LocalAttribution::Connect(const std::string& key) {
    // Append writes whatever this builder returns, so the builder must keep the key itself out of
    // its result.
    file_.Append(event_json::Connect(key));
}

void LocalAttribution::SendEvent(const std::string& name, const std::string& value) {
    file_.Append(event_json::Attribution(name, value));
}

LocalSocialAppEvents::LocalSocialAppEvents(const std::filesystem::path& dataFolder)
    : file_(dataFolder / kFileName, "Social app events") {}

void LocalSocialAppEvents::Initialize(std::function<void()> onInitialized, std::function<void(bool)>) {
    // Set before the callback runs, so IsInitialized is already true inside it. The initialize
    // event is also appended first, so an ActivateApp made from the callback lands after it in the
    // file.
    initialized_ = true;
    file_.Append(event_json::Named("initialize"));
    // Calling an empty std::function throws, so a caller may pass none.
    if (onInitialized) onInitialized();
}

void LocalSocialAppEvents::ActivateApp() { file_.Append(event_json::Named("activate_app")); }

void LocalSocialAppEvents::LogPurchase(double amount, const std::string& currency,
                                       const nlohmann::ordered_json& parameters) {
    file_.Append(event_json::Purchase(amount, currency, parameters));
}

LocalAppAnalytics::LocalAppAnalytics(const std::filesystem::path& dataFolder)
    : file_(dataFolder / kFileName, "App analytics") {}

void LocalAppAnalytics::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    file_.Append(event_json::AppEvent(name, parameters));
}

}  // namespace engine
