#pragma once
// The one JSON form of every reported event, shared by the local JSON-lines files and the
// in-memory recorder, so a test that reads the recorder reads what the files hold.
//
//   design       {"event":"design","name":"AreaAttempt:Area1","value":1.0}   ("value" only when sent with one)
//   progression  {"event":"progression","status":"complete","progression1":"Area1","progression2":"LevelProgression","score":12}
//   resource     {"event":"resource","flow":"source","currency":"Cash","amount":25.0,"itemType":"Looting","itemId":"HumanoidKill"}
//   ad           {"event":"ad","action":"show","adType":"rewarded_video","sdk":"MaxMediation","placement":"RV_Revive"}
//   impression   {"event":"ad_impression","source":"…","unit":"…","network":"…","format":"…","revenue":0.0}
//   attribution  {"event":"attribution","name":"LevelUp","value":"COMPLETED"}; {"event":"connect","key":"set"|"missing"}
//   social       {"event":"initialize"}, {"event":"activate_app"}, {"event":"purchase","amount":…,"currency":"USD","parameters":{…}}
//   app          {"event":"<name>","parameters":{…}}
//   analytics    {"event":"initialize"}

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/EventServices.h"

namespace engine::event_json {

using json = nlohmann::ordered_json;

const char* StatusName(ProgressionStatus status);  // "start", "complete", "fail"
const char* FlowName(ResourceFlow flow);            // "source", "sink"
const char* ActionName(AdAction action);            // "show", "failed_show", "reward_received"
const char* AdTypeName(AdType type);                // "rewarded_video", "interstitial"

json Named(const std::string& event);  // {"event": event}
json Design(const std::string& name, std::optional<float> value);
json Progression(ProgressionStatus status, const std::string& progression1, const std::string& progression2, int score);
json Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
              const std::string& itemId);
json Ad(AdAction action, AdType type, const std::string& sdkName, const std::string& placement);
json Impression(const std::string& source, const AdInfo& info);
json Attribution(const std::string& name, const std::string& value);
// Says whether a key was given, never the key.
json Connect(const std::string& key);
json Purchase(double amount, const std::string& currency, const json& parameters);
json AppEvent(const std::string& name, const json& parameters);

}  // namespace engine::event_json
