/*
 * Builds the JSON object for each kind of reported event. Each builder starts from Named, which
 * puts "event" first, and then adds its own fields, with enum values turned into fixed words by
 * the name functions. The json type keeps insertion order, so the order of the assignments is the
 * order in the dumped text; moving one changes every line that is compared as text.
 */
#include "engine/services/ServiceEventJson.h"

namespace engine::event_json {

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer; it
    // is then reported as "start".
    return "start";
}

const char* FlowName(ResourceFlow flow) { return flow == ResourceFlow::Source ? "source" : "sink"; }

const char* ActionName(AdAction action) {
    switch (action) {
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
    }
    return "show";
}

const char* AdTypeName(AdType type) { return type == AdType::RewardedVideo ? "rewarded_video" : "interstitial"; }

json Named(const std::string& event) { return json{{"event", event}}; }

json Design(const std::string& name, std::optional<float> value) {
    json j = Named("design");
    j["name"] = name;
    // JSON numbers are held as double, so a float that is not exact in binary shows its widened
    // digits: 0.1f dumps as 0.10000000149011612, while 25.0f stays 25.0.
    if (value) j["value"] = *value;
    return j;
}

json Progression(ProgressionStatus status, const std::string& progression1, const std::string& progression2, int score) {
    json j = Named("progression");
    j["status"] = StatusName(status);
    j["progression1"] = progression1;
    j["progression2"] = progression2;
    j["score"] = score;
    return j;
}

json Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
              const std::string& itemId) {
    json j = Named("resource");
    j["flow"] = FlowName(flow);
    j["currency"] = currency;
    j["amount"] = amount;
    j["itemType"] = itemType;
    j["itemId"] = itemId;
    return j;
}

json Ad(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) {
    json j = Named("ad");
    j["action"] = ActionName(action);
    j["adType"] = AdTypeName(type);
    j["sdk"] = sdkName;
    j["placement"] = placement;
    return j;
}

json Impression(const std::string& source, const AdInfo& info) {
    json j = Named("ad_impression");
    j["source"] = source;
    j["unit"] = info.adUnitIdentifier;
    j["network"] = info.networkName;
    j["format"] = info.adFormat;
    j["revenue"] = info.revenue;
    return j;
}

json Attribution(const std::string& name, const std::string& value) {
    json j = Named("attribution");
    j["name"] = name;
    j["value"] = value;
    return j;
}

json Connect(const std::string& key) {
    json j = Named("connect");
    // Only one of two fixed words leaves this function, so the key cannot reach a record through
    // it.
    j["key"] = key.empty() ? "missing" : "set";
    return j;
}

json Purchase(double amount, const std::string& currency, const json& parameters) {
    json j = Named("purchase");
    j["amount"] = amount;
    j["currency"] = currency;
    j["parameters"] = parameters;
    return j;
}

json AppEvent(const std::string& name, const json& parameters) {
    // The caller's name becomes the "event" value itself, and the parameters stay nested so that
    // one called "event" cannot overwrite it.
    json j = Named(name);
    j["parameters"] = parameters;
    return j;
}

}  // namespace engine::event_json
