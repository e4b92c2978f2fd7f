// Every reporting operation of the facade, with the exact events it sends, from one table: in an
// Area3 scene whose clock stands at 754.75 game-world seconds, the player at level 7.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/records/StorageKeys.h"
#include "tests/game/core/GameSceneFixture.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

namespace services_tests {
namespace {

using QEL::ServicesManager;
using engine::ProgressionStatus;

// Checks the reporting calls of the facade against the literal event lines they produce. Started()
// builds a scene with known clock, level and time-spent values and empties the recorder; the small
// string builders then spell out the expected JSON, and one loop runs every table row on the same
// facade. The recorder is cleared between rows, so a row sees only its own events, while scene and
// profile are shared by all rows. Two further tests take away something the operations read, the
// time-spent statistic and the game manager, and check what is still sent.
class AnalyticsEventsTest : public gamecore_tests::GameSceneFixture {
protected:
    // Sets values whose fractions reveal how each operation converts them. The clock of 754.75
    // shows up as 754 in a progression score, as "754.0" in the area playtime and as "754.75" in
    // other design events, while the time-spent text "42.9" becomes a score of 42. The recorder is
    // cleared last, because starting the scene may itself report events that are no part of the
    // expectations.
    ServicesManager* Started() {
        gamecore_tests::SceneSetup setup;
        setup.area = Area::Area3;
        setup.clock = true;
        Scene s = StartScene(setup);
        s.clock->gameWorldTime = 754.75;
        s.profile->player.playerLevel = 7;
        s.profile->GetAttributesAttributeDataByKey(StorageKeys::StatTimeSpent(Area::Area3)).value = "42.9";
        device.events.Clear();
        return s.services;
    }
    // A fixture member, so each test starts with its own device and recorder. Within the table
    // test it is shared by all rows and has to be cleared by hand.
    FakeDevice device;
};

// One table line. The call takes the facade as a parameter, so the table can be built once without
// holding on to the facade of a particular test. An empty event list is a real expectation: the
// operation must send nothing at all.
struct Row {
    const char* operation;
    std::function<void(ServicesManager&)> call;
    std::vector<std::string> events;  // "<sdk> <json>" in order
    std::string logLine = {};         // a line the operation logs first, when it has one
};

// The value is passed as text so that its number format is checked too: "1.0" and "754.0" must
// keep their decimal. With no value the field is left out entirely, as in the rewarded-video rows,
// where Design("RV_Initiated:RV_Shop:Area3") ends right after the name.
std::string Design(const std::string& name, const std::string& value = "") {
    return R"(analytics {"event":"design","name":")" + name + "\"" + (value.empty() ? "" : ",\"value\":" + value) + "}";
}
// The second progression level is fixed text, since every progression event in these tests carries
// the same one. The score is a whole number, which is why 17.8 passed to ProgressEvent is expected
// as 17 and 3.2 as 3: fractions are cut off, not rounded.
std::string Progression(const std::string& status, const std::string& p1, int score) {
    return R"(analytics {"event":"progression","status":")" + status + R"(","progression1":")" + p1 +
           R"(","progression2":"LevelProgression","score":)" + std::to_string(score) + "}";
}
// The amount is text for the same reason as a design value: an integer 30 is sent as 30.0, and
// 12.5 stays 12.5. Nothing is escaped, so the arguments must not contain quotes or backslashes. An
// empty item id still appears as an empty field and is not dropped.
std::string Resource(const std::string& flow, const std::string& currency, const std::string& amount,
                     const std::string& itemType, const std::string& itemId) {
    return R"(analytics {"event":"resource","flow":")" + flow + R"(","currency":")" + currency + R"(","amount":)" +
           amount + R"(,"itemType":")" + itemType + R"(","itemId":")" + itemId + "\"}";
}
// Here the value is a quoted string even when it looks like a number, as with "3" in the
// SendTenjinEvent row.
std::string Attribution(const std::string& name, const std::string& value) {
    return R"(attribution {"event":"attribution","name":")" + name + R"(","value":")" + value + "\"}";
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for the whole loop.
const std::vector<Row>& Table() {
    using S = ServicesManager;
    // Some rows pin behaviour that the signatures do not suggest. LogLevelStartEvent is given
    // "NotThisArea" but must report Area3, the area of the running scene. A won level also sends
    // an attribution event, a lost one does not. LogKillEvent(12, 30, ...) takes Xp first but
    // reports Cash 30.0 before Xp 12.0. LogRvInitiatedDesignEvent and LogGemsExchangeUpgrade are
    // expected to send nothing. Rows follow the fields of Row by position, so the optional log
    // line has to come last.
    static const std::vector<Row> rows = {
        // progression
        {"LogLevelStartEvent", [](S& s) { s.LogLevelStartEvent("NotThisArea"); }, {Progression("start", "Area3", 754)}},
        {"LogLevelFinishEvent win", [](S& s) { s.LogLevelFinishEvent(true, {}); },
         {Progression("complete", "Area3", 42), Attribution("Area3", "COMPLETED")}},
        {"LogLevelFinishEvent loss", [](S& s) { s.LogLevelFinishEvent(false, {}); }, {Progression("fail", "Area3", 42)}},
        {"ProgressEvent complete", [](S& s) { s.ProgressEvent(ProgressionStatus::Complete, "Dungeon1", 17.8f); },
         {Progression("complete", "Dungeon1", 17), Attribution("Dungeon1", "COMPLETED")}},
        {"ProgressEvent start", [](S& s) { s.ProgressEvent(ProgressionStatus::Start, "Area2", 3.2f); },
         {Progression("start", "Area2", 3)}},
        {"LogLighthouseUnlockEvent", [](S& s) { s.LogLighthouseUnlockEvent("Lighthouse_Area3"); },
         {Progression("complete", "Lighthouse_Area3", 754)}},
        // design
        {"LogNonUniqueLevelStartEventCount", [](S& s) { s.LogNonUniqueLevelStartEventCount("Area3"); },
         {Design("AreaAttempt:Area3", "1.0")}},
        {"LogCompletedAreaTimeTotal", [](S& s) { s.LogCompletedAreaTimeTotal("Area3"); },
         {Design("AreaPlaytime:Area3", "754.0")}},
        {"LogOnboardingDesignEvent", [](S& s) { s.LogOnboardingDesignEvent("Ally", 7); },
         {Design("Onboarding:Ally:Level_7", "754.75")}},
        {"LogPoiDesignEvent", [](S& s) { s.LogPoiDesignEvent("Build", "Sawmill_Area3", 2); },
         {Design("POI:Build:Sawmill_Area3:Level_2", "754.75")}},
        {"LogPlayerLevelDesignEvent", [](S& s) { s.LogPlayerLevelDesignEvent("Area3", 10); },
         {Design("PlayerLevel:Level_10:Area3", "754.75")}},
        {"LogFirstGunWeaponSwitchEvent", [](S& s) { s.LogFirstGunWeaponSwitchEvent("Area3"); },
         {Design("GunWeaponSwitch:Area3", "754.75")}},
        {"LogRvInitiatedDesignEventOnRvStartSuccess",
         [](S& s) { s.LogRvInitiatedDesignEventOnRvStartSuccess("RV_Shop", "Area3", 7); },
         {Design("RV_Initiated:RV_Shop:Area3"), Design("RV_Initiated:RV_Shop:Level_7")}},
        {"LogRvInitiatedDesignEvent", [](S& s) { s.LogRvInitiatedDesignEvent("Shop", "Area3", 7); }, {}},
        // resources
        {"LogKillEvent", [](S& s) { s.LogKillEvent(12, 30, "HumanoidKill"); },
         {Resource("source", "Cash", "30.0", "Looting", "HumanoidKill"),
          Resource("source", "Xp", "12.0", "Looting", "HumanoidKill")}},
        {"LogLevelUpEvent", [](S& s) { s.LogLevelUpEvent(500, "LevelUp", "RV"); },
         {Resource("source", "Cash", "500.0", "RV", "LevelUp"), Attribution("LevelUp", "COMPLETED")}},
        {"LogLevelUpGemsEvent", [](S& s) { s.LogLevelUpGemsEvent(2, "LevelUp", "Looting"); },
         {Resource("source", "Gem", "2.0", "Looting", "LevelUp"), Attribution("LevelUp", "COMPLETED")}},
        {"LogSpinCompleteResourceEvent", [](S& s) { s.LogSpinCompleteResourceEvent(40, "Spin", "Gems"); },
         {Resource("source", "Gems", "40.0", "LootChest", "Spin")}, "LogSpinCompleteResourceEvent() = type:Gems"},
        {"LogShopExchangeResourceEvent", [](S& s) { s.LogShopExchangeResourceEvent(25, "CoinToGem", "Gem"); },
         {Resource("source", "Gem", "25.0", "Exchange", "CoinToGem")}, "LogShopExchangeResourceEvent() = type:Gem"},
        {"LogQuestCompleteEvent", [](S& s) { s.LogQuestCompleteEvent(150, "Achievement", "Cash"); },
         {Resource("source", "Cash", "150.0", "Looting", "Achievement")}, "LogQuestCompleteEvent() = type:Cash"},
        {"LogBossChestOpen", [](S& s) { s.LogBossChestOpen(1, "BossChest", "Key"); },
         {Resource("source", "Key", "1.0", "Looting", "BossChest")}},
        {"LogCoinChestOpen", [](S& s) { s.LogCoinChestOpen(900, "CoinChest"); },
         {Resource("source", "Cash", "900.0", "RV", "CoinChest")}},
        {"LogRvGems", [](S& s) { s.LogRvGems(5, "FreeGems"); }, {Resource("source", "Gem", "5.0", "RV", "FreeGems")}},
        {"LogHomePOI", [](S& s) { s.LogHomePOI(700, "HomePOI"); }, {Resource("source", "Cash", "700.0", "RV", "HomePOI")}},
        {"LogMissionRvClaim", [](S& s) { s.LogMissionRvClaim("Xp", 300, "Achievement"); },
         {Resource("source", "Xp", "300.0", "RV", "Achievement")}},
        {"LogSuppliesStealRvClaim", [](S& s) { s.LogSuppliesStealRvClaim("Food", 20, "StealSupplies"); },
         {Resource("source", "Food", "20.0", "RV", "StealSupplies")}},
        {"LogShopRvUpgrade", [](S& s) { s.LogShopRvUpgrade(1200, "Shop"); }, {Resource("source", "Cash", "1200.0", "RV", "Shop")}},
        {"LogIdleRvClaim", [](S& s) { s.LogIdleRvClaim(80, "Idle", "RV", "Wood"); },
         {Resource("source", "Wood", "80.0", "RV", "Idle")}},
        {"LogStealSuppliesRvClaim", [](S& s) { s.LogStealSuppliesRvClaim(60, "StealSupplies", "RV", "Cash"); },
         {Resource("source", "Cash", "60.0", "RV", "StealSupplies")}},
        {"LogKeyReceivedRvClaim", [](S& s) { s.LogKeyReceivedRvClaim(30, "KeyReceived", "RV", "Food"); },
         {Resource("source", "Food", "30.0", "RV", "KeyReceived")}},
        {"LogGatheringLootingClaim", [](S& s) { s.LogGatheringLootingClaim(3, "Gathering", "Looting", "Food"); },
         {Resource("source", "Food", "3.0", "Looting", "Gathering")}},
        {"LogGatheringTradeClaim", [](S& s) { s.LogGatheringTradeClaim(10, "Trade", "Looting", "Wood"); },
         {Resource("source", "Wood", "10.0", "Looting", "Trade")}},
        {"LogLootingChestClaim", [](S& s) { s.LogLootingChestClaim(250, "LootChest", "Looting", "Gem"); },
         {Resource("source", "Gem", "250.0", "Looting", "LootChest")}},
        {"LogResourceAdded", [](S& s) { s.LogResourceAdded("Wood", 30, "RV", "KeyReceived"); },
         {Resource("source", "Wood", "30.0", "RV", "KeyReceived")}},
        {"LogSkinShopSinkUpgrade", [](S& s) { s.LogSkinShopSinkUpgrade(200, "HumanoidSkin", "Gem"); },
         {Resource("sink", "Gem", "200.0", "Skins", "HumanoidSkin")}},
        {"LogShopSinkUpgrade", [](S& s) { s.LogShopSinkUpgrade(450, "HumanoidUpgradeSpeed"); },
         {Resource("sink", "Cash", "450.0", "Shop", "HumanoidUpgradeSpeed")}},
        {"LogCashPoiUnlock", [](S& s) { s.LogCashPoiUnlock(1000, "CashPOI"); },
         {Resource("sink", "Cash", "1000.0", "POIUnlock", "CashPOI")}},
        {"LogPoiSink", [](S& s) { s.LogPoiSink("Food", "HireArmy", 12.5f); },
         {Resource("sink", "Food", "12.5", "POI", "HireArmy")}},
        {"LogResourceSpent", [](S& s) { s.LogResourceSpent("Gem", 15, "Shop", "GemShop"); },
         {Resource("sink", "Gem", "15.0", "Shop", "GemShop")}},
        {"LogGemsExchangeUpgrade", [](S& s) { s.LogGemsExchangeUpgrade(100000, "CoinToGem"); }, {}},
        // attribution
        {"SendTenjinEvent", [](S& s) { s.SendTenjinEvent("Level_3_reached", "3"); }, {Attribution("Level_3_reached", "3")}},
        // an empty id is sent as it is
        {"LogCoinChestOpen without an id", [](S& s) { s.LogCoinChestOpen(5, ""); },
         {Resource("source", "Cash", "5.0", "RV", "")}},
    };
    return rows;
}

TEST_F(AnalyticsEventsTest, EveryOperationSendsExactlyItsEvents) {
    ServicesManager* services = Started();
    for (const Row& row : Table()) {
        // Adds the operation's name to a failure message, which otherwise would point only at the
        // shared loop.
        SCOPED_TRACE(row.operation);
        device.events.Clear();
        // A new capture for every row limits both the count of the expected log line and the check
        // for errors to this one call.
        testing_support::LogCapture log;
        row.call(*services);
        // Compares the complete list across all SDKs, so a missing, additional or reordered event
        // fails the row, and so does any difference in the JSON text.
        EXPECT_EQ(device.events.Lines(), row.events);
        if (!row.logLine.empty()) {
            EXPECT_EQ(log.Count(row.logLine), 1);
        }
        // Applies to every row, including those that send nothing: staying silent must not come
        // with a logged error.
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST_F(AnalyticsEventsTest, ALevelFinishWithoutATimeSpentStatisticCreatesItAndReportsZero) {
    ServicesManager* services = Started();
    PlayerAtrributes& attributes = *PlayerProfile::Instance()->player.attributes;
    // Removes the entry that Started() has just filled with "42.9". If the score still came from
    // the old value, the event would show 42 instead of 0.
    std::erase_if(attributes.values, [](const AttributeData& a) { return a.key == StorageKeys::StatTimeSpent(Area::Area3); });
    // A lost level is used because it sends a single event, so the list to compare holds only the
    // progression line.
    services->LogLevelFinishEvent(false);
    EXPECT_EQ(device.events.Lines(), std::vector<std::string>{Progression("fail", "Area3", 0)});
    EXPECT_EQ(PlayerProfile::Instance()->GetAttributesAttributeDataByKey(StorageKeys::StatTimeSpent(Area::Area3)).value, "0");
}

TEST_F(AnalyticsEventsTest, WithoutAGameManagerTheAreaEventsSayWhyAndCarryNoArea) {
    ServicesManager* services = Started();
    engine::Object::Destroy(&QELGameManager::Instance()->gameObject());
    // Destroy takes effect at the end of the frame, so one frame must pass before the manager is
    // really gone.
    Play(kFrame);
    // Capturing begins after the destruction, so the single expected error can only come from the
    // reporting call.
    testing_support::LogCapture log;
    services->LogLevelStartEvent("Area3");
    // The event is still sent, with the area left empty. The "Area3" argument does not step in for
    // the missing manager, while the score still comes from the clock, 754.75 cut to 754.
    EXPECT_EQ(device.events.Lines(), std::vector<std::string>{Progression("start", "", 754)});
    ASSERT_EQ(log.Errors().size(), 1u);
    // Only a part of the message is compared, so the rest of its wording may change without
    // breaking the test.
    EXPECT_NE(log.Errors()[0].find("no QELGameManager"), std::string::npos);
}

}  // namespace
}  // namespace services_tests
