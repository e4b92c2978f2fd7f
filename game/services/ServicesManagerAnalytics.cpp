// The facade's reporting operations: each turns one game happening into the analytics (and
// attribution) events it stands for. Values many of them carry: the time is the scene clock's
// game-world seconds, the area the game manager's active area, the level the profile's.

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/Services.h"
#include "engine/services/ServiceEventJson.h"
#include "game/core/manager/GameCalls.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/StorageKeys.h"
#include "game/services/ServicesManager.h"

namespace QEL {
namespace {

using engine::AdAction;
using engine::ProgressionStatus;
using engine::ResourceFlow;

// Goes into every progression event sent below, right after the area or lighthouse id, so a start
// and its finish carry the same pair of names. Changing the text would split new events from those
// already collected.
constexpr const char* kLevelProgression = "LevelProgression";

// Plain decimal text without padding, used both for the recorded arguments and inside event names,
// where level 7 becomes "Level_7".
std::string Int(int value) { return std::to_string(value); }

}  // namespace

// ---- helpers ----

float ServicesManager::GameTime() { return static_cast<float>(GameWorldTime()); }

// The operation name serves only the error line. Without a game manager the caller gets an empty
// text and carries on, so its event still goes out, with an empty area.
std::string ServicesManager::ActiveAreaName(const char* operation) {
    const QELGameManager* gm = QELGameManager::Instance();
    ENSURE_OR_RETURN_VALUE(gm, "", std::string("ServicesManager:") + operation + " - no QELGameManager for the area");
    return AreaName(gm->activeArea);
}

// Reads the profile on each call, so the result follows level-ups. A 0 may mean that there is no
// profile, and then the error line names the operation that asked.
int ServicesManager::PlayerLevelNow(const char* operation) {
    const PlayerProfile* profile = PlayerProfile::Instance();
    ENSURE_OR_RETURN_VALUE(profile, 0, std::string("ServicesManager:") + operation + " - no PlayerProfile for the level");
    return profile->player.playerLevel;
}

// An empty optional is passed on as "no value", which is not the same as sending 0. Without an
// analytics SDK the event is dropped, not kept for later.
void ServicesManager::Design(const std::string& name, std::optional<float> value) {
    if (engine::GameAnalytics* analytics = engine::Services::Analytics()) analytics->DesignEvent(name, value);
}

// The last two texts are item type, then item id, while many of the public operations take the id
// first. Both are strings, so the compiler won't notice a swap. Amounts travel as float: whole
// numbers are exact up to 16777216, and 16777217 would arrive as 16777216.
void ServicesManager::Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                               const std::string& itemId) {
    if (engine::GameAnalytics* analytics = engine::Services::Analytics())
        analytics->ResourceEvent(flow, currency, amount, itemType, itemId);
}

// Follows the same rule as the other helpers: with no analytics SDK the ad event is dropped
// without an error line.
void ServicesManager::AdEvent(AdAction action, engine::AdType type, const std::string& sdk, const std::string& placement) {
    if (engine::GameAnalytics* analytics = engine::Services::Analytics())
        analytics->AdEvent(action, type, sdk, placement);
}

// Looks up its own SDK, independent of analytics, so an operation that uses both can reach one
// while the other is absent.
void ServicesManager::Attribution(const std::string& name, const std::string& value) {
    if (engine::AttributionService* attribution = engine::Services::Attribution())
        attribution->SendEvent(name, value);
}

// ---- progression ----

void ServicesManager::LogLevelStartEvent(const std::string& areaId) {
    // Records the argument as given, while the event below carries the active area, so the two may
    // differ. Recording comes first, which keeps the call in the list even when no SDK is there to
    // receive it.
    Record("LogLevelStartEvent", {areaId});
    // The argument is not used: the start is always the active area's.
    const std::string area = ActiveAreaName("LogLevelStartEvent");
    // The clock is cut to whole seconds, so 12.9 is sent as 12.
    if (engine::GameAnalytics* analytics = engine::Services::Analytics())
        analytics->ProgressionEvent(ProgressionStatus::Start, area, kLevelProgression, static_cast<int>(GameTime()));
}

// Gathers the active area and its stored play time, then hands over to ProgressEvent, which sends
// the events. That method records itself too, so one finish leaves two entries in the call list:
// this one, then "ProgressEvent".
void ServicesManager::LogLevelFinishEvent(bool isWin, const AttributeData& ad) {
    (void)ad;  // not used
    Record("LogLevelFinishEvent", {isWin ? "true" : "false"});
    const std::string area = ActiveAreaName("LogLevelFinishEvent");
    PlayerProfile* profile = PlayerProfile::Instance();
    float timeSpent = 0.0f;
    if (profile != nullptr) {
        // The time spent is kept as text in the profile under a key built from the area name, so
        // the area must be known first.
        const AttributeData& stat = profile->GetAttributesAttributeDataByKey(StorageKeys::StatTimeSpent(area));
        // Text that doesn't parse as a number counts as 0 seconds, so a bad or blank stat never
        // stops the finish event.
        timeSpent = ParseFloatText(stat.value).value_or(0.0f);
    } else {
        // A missing profile costs only the time: the finish is still reported, with 0 seconds.
        engine::LogError("ServicesManager:LogLevelFinishEvent - no PlayerProfile for the time spent");
    }
    ProgressEvent(isWin ? ProgressionStatus::Complete : ProgressionStatus::Fail, area, timeSpent);
}

// Common end of a level's progression, reached from LogLevelFinishEvent or called directly. The
// caller supplies area and time; neither is checked against the active area or the clock.
void ServicesManager::ProgressEvent(ProgressionStatus s, const std::string& areaId, float time) {
    // The recorded text is made from the float, while the event below gets whole seconds: a time
    // of 95.7 is sent as 95.
    Record("ProgressEvent", {engine::event_json::StatusName(s), areaId, engine::NumberText(time)});
    if (engine::GameAnalytics* analytics = engine::Services::Analytics())
        analytics->ProgressionEvent(s, areaId, kLevelProgression, static_cast<int>(time));
    // Only a completion reaches attribution, with the area id itself as the event name; a start or
    // a fail sends nothing there. The line stands outside the analytics check so that it also runs
    // without that SDK.
    if (s == ProgressionStatus::Complete) Attribution(areaId, "COMPLETED");
}

// An unlock is reported as a completed progression, with the lighthouse id where the area would
// be. It doesn't go through ProgressEvent, so it sends no attribution event and leaves a single
// record.
void ServicesManager::LogLighthouseUnlockEvent(const std::string& lightHouseId) {
    Record("LogLighthouseUnlockEvent", {lightHouseId});
    if (engine::GameAnalytics* analytics = engine::Services::Analytics())
        analytics->ProgressionEvent(ProgressionStatus::Complete, lightHouseId, kLevelProgression,
                                    static_cast<int>(GameTime()));
}

// ---- design ----

void ServicesManager::LogNonUniqueLevelStartEventCount(const std::string& areaId) {
    Record("LogNonUniqueLevelStartEventCount", {areaId});
    // Each call sends the value 1, so the sum over an area is its number of attempts: three calls
    // add up to 3.
    Design("AreaAttempt:" + areaId, 1.0f);
}

void ServicesManager::LogCompletedAreaTimeTotal(const std::string& areaId) {
    Record("LogCompletedAreaTimeTotal", {areaId});
    // The inner cast drops the fraction and the outer one restores the type Design takes, so 83.6
    // is sent as 83. The value is the scene clock, not the stored time that LogLevelFinishEvent
    // reads.
    Design("AreaPlaytime:" + areaId, static_cast<float>(static_cast<int>(GameTime())));
}

void ServicesManager::LogOnboardingDesignEvent(const std::string& type, int level) {
    Record("LogOnboardingDesignEvent", {type, Int(level)});
    // Colons separate the levels of a design event's name, so a colon inside the type would add a
    // level. The value is the clock with its fraction kept.
    Design("Onboarding:" + type + ":Level_" + Int(level), GameTime());
}

void ServicesManager::LogPoiDesignEvent(const std::string& actionType, const std::string& poiActionId, int level) {
    Record("LogPoiDesignEvent", {actionType, poiActionId, Int(level)});
    // Action "Open", id "Gate" and level 4 give "POI:Open:Gate:Level_4".
    Design("POI:" + actionType + ":" + poiActionId + ":Level_" + Int(level), GameTime());
}

void ServicesManager::LogPlayerLevelDesignEvent(const std::string& location, int level) {
    Record("LogPlayerLevelDesignEvent", {location, Int(level)});
    // The level comes before the location here, the reverse of the POI and onboarding names, so
    // the events group by level first.
    Design("PlayerLevel:Level_" + Int(level) + ":" + location, GameTime());
}

void ServicesManager::LogFirstGunWeaponSwitchEvent(const std::string& location) {
    Record("LogFirstGunWeaponSwitchEvent", {location});
    // Every call sends an event; limiting it to the first switch is up to the caller.
    Design("GunWeaponSwitch:" + location, GameTime());
}

void ServicesManager::LogRvInitiatedDesignEventOnRvStartSuccess(const std::string& typeId, const std::string& location,
                                                                int level) {
    Record("LogRvInitiatedDesignEventOnRvStartSuccess", {typeId, location, Int(level)});
    // One ad start sends two events, one by location and one by level: type "Gem", location "Shop"
    // and level 3 give "RV_Initiated:Gem:Shop" and "RV_Initiated:Gem:Level_3". A total over
    // "RV_Initiated:Gem" therefore counts each start twice. Neither carries a value.
    Design("RV_Initiated:" + typeId + ":" + location, std::nullopt);
    Design("RV_Initiated:" + typeId + ":Level_" + Int(level), std::nullopt);
}

void ServicesManager::LogRvInitiatedDesignEvent(const std::string& typeId, const std::string& location, int level) {
    // Sends nothing: the "RV_Initiated:" events go out when an ad really starts.
    Record("LogRvInitiatedDesignEvent", {typeId, location, Int(level)});
}

// ---- resources ----

void ServicesManager::LogKillEvent(int xpReward, int cashReward, const std::string& Id) {
    Record("LogKillEvent", {Int(xpReward), Int(cashReward), Id});
    // Cash goes out before Xp, though the parameters come the other way round. Both share the id,
    // and a reward of 0 is still sent.
    Resource(ResourceFlow::Source, "Cash", static_cast<float>(cashReward), "Looting", Id);
    Resource(ResourceFlow::Source, "Xp", static_cast<float>(xpReward), "Looting", Id);
}

// The id does double duty: item id of the cash source and name of the attribution event.
void ServicesManager::LogLevelUpEvent(int cashReward, const std::string& Id, const std::string& itemType) {
    Record("LogLevelUpEvent", {Int(cashReward), Id, itemType});
    Resource(ResourceFlow::Source, "Cash", static_cast<float>(cashReward), itemType, Id);
    Attribution(Id, "COMPLETED");
}

// Gem counterpart of LogLevelUpEvent. Calling both with the same id for one level-up sends the
// attribution event twice.
void ServicesManager::LogLevelUpGemsEvent(int gemReward, const std::string& Id, const std::string& itemType) {
    Record("LogLevelUpGemsEvent", {Int(gemReward), Id, itemType});
    Resource(ResourceFlow::Source, "Gem", static_cast<float>(gemReward), itemType, Id);
    Attribution(Id, "COMPLETED");
}

void ServicesManager::LogSpinCompleteResourceEvent(int reward, const std::string& Id, const std::string& type) {
    Record("LogSpinCompleteResourceEvent", {Int(reward), Id, type});
    engine::Log("LogSpinCompleteResourceEvent() = type:" + type);
    // Here "type" is the currency; the item type is fixed.
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "LootChest", Id);
}

void ServicesManager::LogShopExchangeResourceEvent(int reward, const std::string& Id, const std::string& type) {
    Record("LogShopExchangeResourceEvent", {Int(reward), Id, type});
    engine::Log("LogShopExchangeResourceEvent() = type:" + type);
    // Reports only what the exchange yields; the price paid is not sent from here.
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "Exchange", Id);
}

void ServicesManager::LogQuestCompleteEvent(int reward, const std::string& Id, const std::string& type) {
    Record("LogQuestCompleteEvent", {Int(reward), Id, type});
    engine::Log("LogQuestCompleteEvent() = type:" + type);
    // Shares the item type "Looting" with kills and boss chests, so only the id tells these
    // sources apart.
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "Looting", Id);
}

void ServicesManager::LogBossChestOpen(int reward, const std::string& Id, const std::string& type) {
    Record("LogBossChestOpen", {Int(reward), Id, type});
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "Looting", Id);
}

void ServicesManager::LogCoinChestOpen(int reward, const std::string& Id) {
    Record("LogCoinChestOpen", {Int(reward), Id});
    // Sends the same kind of event as LogHomePOI, so the two need different ids to be told apart
    // in the reports.
    Resource(ResourceFlow::Source, "Cash", static_cast<float>(reward), "RV", Id);
}

void ServicesManager::LogRvGems(int reward, const std::string& Id) {
    Record("LogRvGems", {Int(reward), Id});
    Resource(ResourceFlow::Source, "Gem", static_cast<float>(reward), "RV", Id);
}

void ServicesManager::LogHomePOI(int reward, const std::string& Id) {
    Record("LogHomePOI", {Int(reward), Id});
    Resource(ResourceFlow::Source, "Cash", static_cast<float>(reward), "RV", Id);
}

void ServicesManager::LogMissionRvClaim(const std::string& type, int reward, const std::string& Id) {
    Record("LogMissionRvClaim", {type, Int(reward), Id});
    // The currency is the first parameter here, not the last as in the chest and quest operations.
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "RV", Id);
}

void ServicesManager::LogSuppliesStealRvClaim(const std::string& type, int reward, const std::string& Id) {
    Record("LogSuppliesStealRvClaim", {type, Int(reward), Id});
    Resource(ResourceFlow::Source, type, static_cast<float>(reward), "RV", Id);
}

void ServicesManager::LogShopRvUpgrade(int cost, const std::string& Id) {
    Record("LogShopRvUpgrade", {Int(cost), Id});
    // A source although the parameter is called cost: the amount counts as Cash gained through
    // "RV", whereas LogShopSinkUpgrade reports Cash spent.
    Resource(ResourceFlow::Source, "Cash", static_cast<float>(cost), "RV", Id);
}

// This and the next five claims, up to LogLootingChestClaim, send the same source event and differ
// only in the recorded name. The caller's item type and id must tell them apart. Item type comes
// before currency here, but Resource takes the currency first.
void ServicesManager::LogIdleRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                     const std::string& currency) {
    Record("LogIdleRvClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogStealSuppliesRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                              const std::string& currency) {
    Record("LogStealSuppliesRvClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogKeyReceivedRvClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                            const std::string& currency) {
    Record("LogKeyReceivedRvClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogGatheringLootingClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                               const std::string& currency) {
    Record("LogGatheringLootingClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogGatheringTradeClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                             const std::string& currency) {
    Record("LogGatheringTradeClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogLootingChestClaim(int rewardAmount, const std::string& Id, const std::string& itemType,
                                           const std::string& currency) {
    Record("LogLootingChestClaim", {Int(rewardAmount), Id, itemType, currency});
    Resource(ResourceFlow::Source, currency, static_cast<float>(rewardAmount), itemType, Id);
}

void ServicesManager::LogResourceAdded(const std::string& currency, int added, const std::string& itemType,
                                       const std::string& itemId) {
    // The general form for any currency and item type; its parameters already stand in the order
    // Resource takes them.
    Record("LogResourceAdded", {currency, Int(added), itemType, itemId});
    Resource(ResourceFlow::Source, currency, static_cast<float>(added), itemType, itemId);
}

void ServicesManager::LogSkinShopSinkUpgrade(int cost, const std::string& Id, const std::string& currency) {
    Record("LogSkinShopSinkUpgrade", {Int(cost), Id, currency});
    // The cost keeps the sign it is given. The Sink flow alone marks it as spent, so callers pass
    // 50, not -50, for a price of 50.
    Resource(ResourceFlow::Sink, currency, static_cast<float>(cost), "Skins", Id);
}

void ServicesManager::LogShopSinkUpgrade(int cost, const std::string& Id) {
    Record("LogShopSinkUpgrade", {Int(cost), Id});
    Resource(ResourceFlow::Sink, "Cash", static_cast<float>(cost), "Shop", Id);
}

void ServicesManager::LogCashPoiUnlock(int cost, const std::string& Id) {
    Record("LogCashPoiUnlock", {Int(cost), Id});
    // Unlocks have an item type of their own, apart from the "POI" that LogPoiSink uses.
    Resource(ResourceFlow::Sink, "Cash", static_cast<float>(cost), "POIUnlock", Id);
}

void ServicesManager::LogPoiSink(const std::string& currency, const std::string& itemId, float cost) {
    Record("LogPoiSink", {currency, itemId, engine::NumberText(cost)});
    // The cost is already a float, so a fractional payment is sent unrounded, unlike the whole
    // amounts of the other sinks.
    Resource(ResourceFlow::Sink, currency, cost, "POI", itemId);
}

// Mirror of LogResourceAdded: "added" holds the amount spent.
void ServicesManager::LogResourceSpent(const std::string& currency, int added, const std::string& itemType,
                                       const std::string& itemId) {
    Record("LogResourceSpent", {currency, Int(added), itemType, itemId});
    Resource(ResourceFlow::Sink, currency, static_cast<float>(added), itemType, itemId);
}

void ServicesManager::LogGemsExchangeUpgrade(int cost, const std::string& Id) {
    // Sends nothing: the exchange is reported as its gem source.
    Record("LogGemsExchangeUpgrade", {Int(cost), Id});
}

// ---- attribution ----

void ServicesManager::SendTenjinEvent(const std::string& eventName, const std::string& eventValue) {
    Record("SendTenjinEvent", {eventName, eventValue});
    // Name and value pass through unchanged. Operations above call the helper directly, so their
    // attribution events appear in the call list under their own names, not under this one.
    Attribution(eventName, eventValue);
}

}  // namespace QEL
