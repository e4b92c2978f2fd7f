/*
 * Fills the reporting slots of Services from one object and turns each reported event into a
 * tagged JSON record. Install points the slots at the member recorders; a game call then lands in
 * one of them, which builds the JSON through event_json and passes it to the owner's Add. Because
 * they all append to the same events_ list, order across SDKs is kept. Lines turns that list into
 * text for comparison.
 */
#include "engine/services/RecordingServices.h"

#include "engine/core/Services.h"
#include "engine/services/ServiceEventJson.h"

namespace engine {

RecordingServices::~RecordingServices() { Uninstall(); }

void RecordingServices::Install() {
    // Whatever a slot held before is not remembered, so Uninstall leaves it null instead of
    // restoring it.
    Services::SetAnalytics(&analytics);
    Services::SetAttribution(&attribution);
    Services::SetSocial(&social);
    Services::SetAppAnalyticsSdk(&app);
}

void RecordingServices::Uninstall() {
    // A slot is emptied only while it still points here: if recorder B was installed after A,
    // destroying A leaves B in place. The slots refer to members of this object, so one left set
    // would dangle after destruction.
    if (Services::Analytics() == &analytics) Services::SetAnalytics(nullptr);
    if (Services::Attribution() == &attribution) Services::SetAttribution(nullptr);
    if (Services::Social() == &social) Services::SetSocial(nullptr);
    if (Services::AppAnalyticsSdk() == &app) Services::SetAppAnalyticsSdk(nullptr);
}

std::vector<std::string> RecordingServices::Lines() const {
    std::vector<std::string> out;
    for (const Event& e : events_) out.push_back(e.sdk + " " + e.json.dump());
    return out;
}

std::vector<std::string> RecordingServices::Lines(const std::string& sdk, const std::string& event) const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (e.sdk != sdk) continue;
        // An empty event lets every kind through, while an empty sdk matches nothing, since the
        // recorders always pass Add a non-empty tag.
        if (!event.empty() && e.json.value("event", std::string()) != event) continue;
        out.push_back(e.json.dump());
    }
    return out;
}

// ---- analytics ----

void RecordingServices::Analytics::Initialize() {
    initialized_ = true;
    // This only ever turns readiness on: with the flag false, an earlier
    // SetRemoteValuesReady(true) stays in force.
    if (remoteValuesReadyOnInit) remoteReady_ = true;
    owner_.Add("analytics", event_json::Named("initialize"));
}

// Looks in the map without asking whether the values are ready; a key stored with an empty string
// gives that string, not the fallback.
std::string RecordingServices::Analytics::RemoteValue(const std::string& key, const std::string& fallback) const {
    auto it = remoteValues.find(key);
    return it == remoteValues.end() ? fallback : it->second;
}

void RecordingServices::Analytics::DesignEvent(const std::string& name, std::optional<float> value) {
    owner_.Add("analytics", event_json::Design(name, value));
}

void RecordingServices::Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                    const std::string& progression2, int score) {
    owner_.Add("analytics", event_json::Progression(status, progression1, progression2, score));
}

void RecordingServices::Analytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                                 const std::string& itemType, const std::string& itemId) {
    owner_.Add("analytics", event_json::Resource(flow, currency, amount, itemType, itemId));
}

void RecordingServices::Analytics::AdEvent(AdAction action, AdType type, const std::string& sdkName,
                                           const std::string& placement) {
    owner_.Add("analytics", event_json::Ad(action, type, sdkName, placement));
}

void RecordingServices::Analytics::AdImpression(const std::string& source, const AdInfo& info) {
    owner_.Add("analytics", event_json::Impression(source, info));
}

// ---- attribution ----

void RecordingServices::Attribution::Connect(const std::string& key) {
    connectedKey_ = key;
    owner_.Add("attribution", event_json::Connect(key));
}

void RecordingServices::Attribution::SendEvent(const std::string& name, const std::string& value) {
    owner_.Add("attribution", event_json::Attribution(name, value));
}

// ---- social ----

void RecordingServices::Social::Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide) {
    // State, hide handler and event are set before the callback runs, so a callback that asks
    // IsInitialized gets the outcome and anything it reports is listed after "initialize".
    initialized_ = initializes;
    onHide_ = std::move(onHide);
    owner_.Add("social", event_json::Named("initialize"));
    if (onInitialized) onInitialized();
}

void RecordingServices::Social::RaiseHide(bool gameShown) {
    // No handler is held until Initialize supplies one, and calling an empty std::function throws.
    if (onHide_) onHide_(gameShown);
}

void RecordingServices::Social::ActivateApp() { owner_.Add("social", event_json::Named("activate_app")); }

void RecordingServices::Social::LogPurchase(double amount, const std::string& currency,
                                            const nlohmann::ordered_json& parameters) {
    owner_.Add("social", event_json::Purchase(amount, currency, parameters));
}

// ---- app analytics ----

void RecordingServices::App::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    owner_.Add("app", event_json::AppEvent(name, parameters));
}

}  // namespace engine
