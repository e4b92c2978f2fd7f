// The profile's set-up (first run, stored, corrupt), experience and level-ups, the entry
// operations, and a level table that is empty, short of columns or of the player's level.

#include <climits>

#include "tests/game/core/GameSceneFixture.h"

#include "game/core/records/StorageKeys.h"
#include "game/player/control/PlayerController.h"
#include "game/player/health/PlayerHealth.h"

namespace gamecore_tests {
namespace {

using PlayerProfileTest = GameSceneFixture;

// The scene's own record must reach the store as it is when no profile was saved before.
TEST_F(PlayerProfileTest, FirstRunStoresTheScenesRecordUnchanged) {
    SceneSetup setup;
    setup.firstRun.gameSettings->isMusicOn = false;  // as set on the scene object, not the defaults
    setup.firstRun.activeHumanSkin = "pirateHat";
    ASSERT_FALSE(store().HasKey(StorageKeys::kPlayerProfile));
    Scene s = StartScene(setup);

    // Comparing the whole text covers every member that is written, so a set-up step that changed
    // any of them would show here. The checks after it prove that the text also reads back.
    EXPECT_EQ(store().GetString(StorageKeys::kPlayerProfile), DataManager::ToJson(setup.firstRun));
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->gameSettings);
    EXPECT_FALSE(stored->gameSettings->isMusicOn);
    EXPECT_EQ(stored->activeHumanSkin, "pirateHat");
    ASSERT_TRUE(stored->allies);
    ASSERT_EQ(stored->allies->allies.size(), 5u);
    // FirstRunPlayer numbers its five allies from "-1" to "-5", so index 4 holds the last.
    EXPECT_EQ(stored->allies->allies[4].allyNpcId, "-5");
    EXPECT_EQ(s.profile->currentLevel.level, 1);
    EXPECT_EQ(s.profile->currentLevel.maxExp, 40);  // the shipped table's first row
}

TEST_F(PlayerProfileTest, AStoredProfileIsLoadedAndItsMissingPartsMended) {
    // The text goes in before StartScene because the profile is read in its creation step, at the
    // end of that call. It has no settings and two empty skin names, the parts to be mended.
    store().SetString(StorageKeys::kPlayerProfile,
                      R"({"playerLevel":4,"playerExp":321,"activeHumanSkin":"","activeShipSkin":"","lastVisitedArea":4})");
    Scene s = StartScene();  // the island scene's record says level 1: it must not win

    EXPECT_EQ(s.profile->player.playerLevel, 4);
    EXPECT_EQ(s.profile->player.playerExp, 321);
    // An empty skin name is treated like a missing one and takes the default for its kind.
    EXPECT_EQ(s.profile->player.activeHumanSkin, "default");
    EXPECT_EQ(s.profile->player.activeShipSkin, "defaultShip");
    ASSERT_TRUE(s.profile->player.gameSettings);
    EXPECT_TRUE(s.profile->player.gameSettings->isHapticOn);
    EXPECT_TRUE(s.profile->player.gameSettings->isMusicOn);
    EXPECT_TRUE(s.profile->player.gameSettings->isSFX);
    EXPECT_EQ(s.profile->currentLevel.level, 4);
    // The island's set-up saves the profile with this area as the last visited one.
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerExp, 321);
    // The stored area was 4; the scene runs in SceneSetup's default Area1, which replaces it,
    // while the experience comes through the same save untouched.
    EXPECT_EQ(stored->lastVisitedArea, Area::Area1);
}

TEST_F(PlayerProfileTest, ACorruptProfileIsKeptAsideBeforeTheFirstRunRecordReplacesIt) {
    // Three ways to be unreadable: JSON cut off in the middle, an array where an object belongs,
    // and an object whose name is nested 100000 arrays deep. The last is refused as a whole, so
    // its level 7 is not picked out, and reading it must not exhaust the stack.
    const std::string cases[] = {R"({"playerLevel":7,"playerExp":)", "[1,2]",
                                 R"({"playerLevel":7,"playerName":)" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // Clears the copy left by the previous case. With it still there, a different broken value
        // would go under the next numbered key and the check of the first key would see the old
        // text.
        store().DeleteAll();
        store().SetString(StorageKeys::kPlayerProfile, bad);
        LogCapture log;
        Scene s = StartScene();
        EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), bad);
        EXPECT_EQ(s.profile->player.playerLevel, 1);
        std::optional<Player> stored = StoredProfile();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->playerLevel, 1);
        EXPECT_FALSE(log.Errors().empty());
        // Ends the scene before the next pass empties the store, so no object of the old world is
        // alive when the new text goes in.
        EndWorld();
    }
}

TEST_F(PlayerProfileTest, AProfileWithOneBadMemberLoadsAsThePlayersOwnLevelAndItsTextIsKeptAside) {
    // Only hasUsedPowerModeRvFree is at fault here: null is acceptable for the ids and names,
    // which is why a single error is expected below. A bad member costs its own value, not the
    // profile.
    const std::string saved =
        R"({"playerId":null,"playerName":null,"playerLevel":12,"playerExp":48210,"hasUsedPowerModeRvFree":null,)"
        R"("inventory":{"items":[{"key":"cash","value":"300000","name":null}]},"attributes":{"values":[]},)"
        R"("lastVisitedArea":0,"activeHumanSkin":"pirateHat","activeShipSkin":"defaultShip",)"
        R"("gameSettings":{"isHapticOn":false,"isMusicOn":true,"isSFX":true}})";
    store().SetString(StorageKeys::kPlayerProfile, saved);
    LogCapture log;
    Scene s = StartScene();

    EXPECT_EQ(s.profile->player.playerLevel, 12);
    EXPECT_EQ(s.profile->currentLevel.level, 12);
    EXPECT_EQ(s.profile->player.playerExp, 48210);
    EXPECT_FALSE(s.profile->player.hasUsedPowerModeRvFree) << "the bad member takes its default";
    // The inventory keeps amounts as text, so "300000" has to come back as the number.
    EXPECT_EQ(s.profile->GetCurrentAmountOfCarryable(CarryableType::Cash), 300000);
    EXPECT_EQ(s.profile->player.activeHumanSkin, "pirateHat");
    ASSERT_TRUE(s.profile->player.gameSettings);
    EXPECT_FALSE(s.profile->player.gameSettings->isHapticOn);

    // The profile was usable, yet the original text is still kept, because the save that follows
    // no longer holds the member as it was.
    EXPECT_EQ(store().GetString(StorageKeys::CorruptCopy(StorageKeys::kPlayerProfile)), saved);
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerLevel, 12);
    EXPECT_EQ(stored->playerExp, 48210);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("hasUsedPowerModeRvFree"), std::string::npos) << errors[0];
}

TEST_F(PlayerProfileTest, ReachingMaxExpLevelsUpOneHundredthOfASecondLater) {
    SceneSetup setup;
    setup.firstRun.playerLevel = 3;
    Scene s = StartScene(setup);
    const int maxExp = s.profile->currentLevel.maxExp;
    // Set directly on the record, so nothing is saved and no level-up is considered until AddExp
    // runs.
    s.profile->player.playerExp = maxExp - 1;
    ASSERT_NE(s.gm->pcBase->playerHealth.get(), nullptr);
    world().Step(0.0);  // the scene's first frame: the hero puts its skin on, which sets its health
    LogCapture log;

    s.profile->AddExp(1);
    EXPECT_EQ(StoredProfile()->playerExp, maxExp);  // saved at once
    EXPECT_EQ(s.profile->player.playerLevel, 3);    // not yet
    // The level-up is due 0.01 seconds after AddExp. This frame brings the total to 0.005, too
    // early, and the next to 0.011, just past it.
    world().Step(0.005);
    EXPECT_EQ(s.profile->player.playerLevel, 3);
    world().Step(0.006);

    EXPECT_EQ(s.profile->player.playerLevel, 4);
    EXPECT_EQ(s.profile->currentLevel.level, 4);
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerLevel, 4);
    // The first level-up creates the counter at "1", and the reward entry for the new level starts
    // at "0".
    EXPECT_EQ(AttributeValue(*stored, StorageKeys::kStatLevelUps), "1");
    EXPECT_EQ(AttributeValue(*stored, StorageKeys::LevelUpRewardCollected(4)), "0");
    const PlayerLevel* newRow = s.profile->FindLevel(4);
    ASSERT_NE(newRow, nullptr);
    const PlayerHealth* health = s.gm->pcBase->playerHealth.get();
    // Health is set to the row's value without its fraction, so a row with 174.5 would give 174.
    EXPECT_EQ(health->currentHealth, std::trunc(newRow->playerHpAtThisLevel)) << "the health reset to the new level's values";
    EXPECT_EQ(health->maximumHealth, std::trunc(newRow->playerHpAtThisLevel));
    EXPECT_EQ(s.services->CallsOf("LogPlayerLevelDesignEvent"),
              (std::vector<QEL::ServicesCall>{{"LogPlayerLevelDesignEvent", {"Area1", "4"}}}));
    EXPECT_TRUE(s.services->CallsOf("SendTenjinEvent").empty());
    // The bar redrawn for the new level: at its very start.
    const PlayerLevel* row = s.profile->FindLevel(4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(s.xp->levelText->text, "4");
    // The experience equals the old row's maxExp, which is the new row's minExp, so progress is
    // zero. A row from 40 to 90 would read "0/50".
    EXPECT_EQ(s.xp->expText->text, "0/" + std::to_string(row->maxExp - row->minExp));
}

TEST_F(PlayerProfileTest, OnlyLevelsThreeSixNineTwelveAndFifteenSendTheAttributionEvent) {
    Scene s = StartScene();
    // Each pass gains exactly one level, from 1 up to 16, so the checks see every level in turn.
    for (int level = 2; level <= 16; ++level) {
        SCOPED_TRACE(level);
        // Opens the level-up guard at once; otherwise each pass would have to play three seconds
        // of scaled time first.
        s.profile->ReEnableLevelUp();
        s.profile->player.playerExp = s.profile->currentLevel.maxExp;
        // Adding nothing still makes the profile compare its experience with the row's maxExp. The
        // three frames played next cover the 0.01 second delay.
        s.profile->AddExp(0);
        Play(0.05);
        ASSERT_EQ(s.profile->player.playerLevel, level);
        const std::vector<QEL::ServicesCall> tenjin = s.services->CallsOf("SendTenjinEvent");
        const bool expected = level % 3 == 0;
        // The last event stays in the list on later levels, so its level is compared too: at level
        // 4 the latest event still says "3", which counts as none sent.
        ASSERT_EQ(!tenjin.empty() && tenjin.back().arguments[1] == std::to_string(level), expected);
        if (expected) {
            EXPECT_EQ(tenjin.back().arguments[0], "Level_" + std::to_string(level) + "_reached");
        }
        EXPECT_EQ(s.services->CallsOf("LogPlayerLevelDesignEvent").back().arguments,
                  (std::vector<std::string>{"Area1", std::to_string(level)}));
    }
    // Levels 3, 6, 9, 12 and 15 make five. The total also catches an event sent twice, which the
    // check of the last one would miss.
    EXPECT_EQ(s.services->CallsOf("SendTenjinEvent").size(), 5u);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatLevelUps), "15");
}

TEST_F(PlayerProfileTest, AStatisticIsSavedAsPlainDecimalText) {
    Scene s = StartScene();
    // With false the entry is added. It must be there before the level-up, which then counts on
    // from 299999 and has to write 300000 in digits, with no exponent or fraction.
    s.profile->UpdatePlayerAttributes({StorageKeys::kStatLevelUps, "299999", {}}, false);
    s.profile->player.playerExp = s.profile->currentLevel.maxExp;
    s.profile->AddExp(0);
    Play(0.05);
    ASSERT_EQ(s.profile->player.playerLevel, 2);
    EXPECT_EQ(AttributeValue(*StoredProfile(), StorageKeys::kStatLevelUps), "300000");
}

TEST_F(PlayerProfileTest, TheLevelUpGuardWaitsThreeSecondsOfScaledTime) {
    Scene s = StartScene();
    // Enough for two levels at once: only one is gained.
    s.profile->AddExp(s.profile->levelData[1].maxExp);
    Play(0.1);
    EXPECT_EQ(s.profile->player.playerLevel, 2);
    // The experience is already enough for level 3, so only the guard can hold this request back.
    s.profile->AddExp(0);
    Play(0.1);
    EXPECT_EQ(s.profile->player.playerLevel, 2) << "the guard let a second level through";

    // The world paused (a modal screen): real time passes, the guard holds.
    engine::Time::SetTimeScale(QELGameManager::kPauseTimeScale);
    // Five real seconds would outlast the guard if it counted real time; at the pause scale they
    // add too little.
    Play(5.0);
    s.profile->AddExp(0);
    Play(0.1);
    EXPECT_EQ(s.profile->player.playerLevel, 2);

    engine::Time::SetTimeScale(1.0f);
    // Nearly 0.2 seconds of the guard had run before the pause, so these three seconds take it
    // past its end without depending on the last frame's rounding.
    Play(3.0);
    s.profile->AddExp(0);
    Play(0.1);
    EXPECT_EQ(s.profile->player.playerLevel, 3);
}

TEST_F(PlayerProfileTest, AtTheTopRowExperienceStillGrowsAndIsSavedWithoutALevel) {
    SceneSetup setup;
    setup.firstRun.playerLevel = 25;  // the shipped table's last row
    Scene s = StartScene(setup);
    // Confirms that there is no level after 25; if the table grew, this test would no longer stand
    // at its top row.
    ASSERT_FALSE(s.profile->MaxLevel(26));
    // Opened after set-up, so the line looked for below must come from AddExp or the frames after
    // it.
    LogCapture log;
    s.profile->AddExp(500);
    Play(0.5);
    EXPECT_EQ(s.profile->player.playerLevel, 25);
    EXPECT_EQ(s.profile->player.playerExp, 500);
    EXPECT_EQ(StoredProfile()->playerExp, 500);
    EXPECT_EQ(s.xp->expText->text, "MAX LEVEL");
    EXPECT_EQ(s.xp->levelText->text, "20");
    EXPECT_NE(log.Find(PlayerProfile::kTopLevelLine), nullptr);
    EXPECT_TRUE(s.services->CallsOf("LogPlayerLevelDesignEvent").empty());
}

TEST_F(PlayerProfileTest, CarryableAmountsReadTheirInventoryKeys) {
    Scene s = StartScene();
    // A reference into the live record, so the edits below are what the profile reads, and none of
    // them is saved.
    PlayerInventory& inventory = *s.profile->player.inventory;
    inventory.items = {{"cash", "120", {}}, {"skulls", "3", {}}, {"gems", "8", {}}, {"wood", "41", {}}, {"food", "9", {}}};
    const struct {
        CarryableType type;
        int amount;
    } cases[] = {{CarryableType::Cash, 120}, {CarryableType::Keys, 3}, {CarryableType::Gems, 8},
                 {CarryableType::Wood, 41},  {CarryableType::Food, 9},  {CarryableType::Chest, -9999}};
    // CarryableType::Keys is stored under "skulls", not under its own name. Chest has no inventory
    // key and gives -9999, which callers can tell from an amount of 0.
    for (const auto& c : cases) EXPECT_EQ(s.profile->GetCurrentAmountOfCarryable(c.type), c.amount);

    // A missing currency reads 0 and appears in the live record only.
    inventory.items.clear();
    // Taken after the items are cleared in memory, so any save made by the read below would change
    // this text.
    const std::string before = store().GetString(StorageKeys::kPlayerProfile);
    EXPECT_EQ(s.profile->GetCurrentAmountOfCarryable(CarryableType::Keys), 0);
    ASSERT_EQ(inventory.items.size(), 1u);
    EXPECT_EQ(inventory.items[0].key, "skulls");
    EXPECT_EQ(store().GetString(StorageKeys::kPlayerProfile), before);
}

TEST_F(PlayerProfileTest, UpdatingAnEntryAddsANewKeyOnceAndSaves) {
    Scene s = StartScene();
    s.profile->UpdatePlayerAttributes({"boss_flag", "0", {}}, false);
    s.profile->UpdatePlayerAttributes({"boss_flag", "1", {}}, false);  // same key: the first one stays
    std::optional<Player> stored = StoredProfile();
    EXPECT_EQ(AttributeValue(*stored, "boss_flag"), "0");
    // Gets the entry as the profile holds it; passing it back with true removes it, and the
    // removal is saved at once.
    AttributeData& entry = s.profile->GetAttributesAttributeDataByKey("boss_flag");
    s.profile->UpdatePlayerAttributes(entry, true);
    EXPECT_EQ(AttributeValue(*StoredProfile(), "boss_flag"), "(missing)");
}

// A level table the content got wrong: the game keeps running, experience and health included.
struct BadTableCase {
    const char* name;
    std::string csv;               // the table the profile reads
    // Empty means there is no login object at all; 0 means remote configuration is on but has
    // brought no rows. The two lead to different reports.
    std::optional<int> remoteRows;  // remote configuration on, with this many of the CSV's rows
    int playerLevel;
    int expectedRowLevel;  // the row currentLevel ends on (0: built-in values)
    // How the table is reported: an error for a table that is wrong, a warning for the CSV read in
    // place of remote rows that have not come (how a start without title data goes on).
    engine::LogLevel reportedAs = engine::LogLevel::Error;
};

// Ends with a line break, so rows can be appended directly.
const char* const kHeader =
    "level,minExp,maxExp,playerHpAtThisLevel,playerHpAtThisLevelShip,hpRegenRate,coinsRewardUponLevelUp,"
    "coinsRewardUponLevelUpRV,gemsRewardUponLevelUp,gemsRewardUponLevelUpRv,swordBaseDamage,swordSpeed,"
    "gunBaseDamage,gunSpeed,shotgunBaseDamage,shotgunSpeed,shipCannonBaseDamage,shipCannonSpeed\n";

// A complete 18-column row in which only the level and the experience range vary, so a case
// differs just in what it tests.
std::string Row(int level, int minExp, int maxExp) {
    return std::to_string(level) + "," + std::to_string(minExp) + "," + std::to_string(maxExp) +
           ",100,160,1.5,50,75,5,10,10,0.8,4,0.35,16,1.1,20,1.2\n";
}

class BadLevelTable : public GameSceneFixture, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(BadLevelTable, DoesNotStopTheGame) {
    const BadTableCase& c = GetParam();
    // Must come before StartScene, since the profile reads its table while the scene is being
    // created.
    UseTables({{"Levels", c.csv}});
    SceneSetup setup;
    setup.csvFileName = "tables/Levels";
    setup.firstRun.playerLevel = c.playerLevel;
    if (c.remoteRows) {
        PlayfabRemoteConfig remote;
        PlayerLevel row;
        for (int i = 0; i < *c.remoteRows; ++i) {
            row.level = 50 + i;  // never the player's: shows which table was used
            row.maxExp = 10;
            remote.levelData.push_back(row);
        }
        setup.remote = remote;
    }
    // Opened before the scene starts, because the table is reported during set-up.
    LogCapture log;
    Scene s = StartScene(setup);
    if (c.reportedAs == engine::LogLevel::Error) {
        EXPECT_FALSE(log.Errors().empty()) << "the bad table went unreported";
    } else {
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
        EXPECT_FALSE(log.Warnings().empty()) << "the table read instead went unreported";
    }
    // The built-in values have INT_MAX as the end of their range, so a player without any table
    // keeps gathering experience and does not level up.
    if (c.expectedRowLevel > 0) EXPECT_EQ(s.profile->currentLevel.level, c.expectedRowLevel);
    else EXPECT_EQ(s.profile->currentLevel.maxExp, INT_MAX);
    // Whichever row was chosen, the player must have health and a sword that does damage.
    EXPECT_GT(s.profile->currentLevel.playerHpAtThisLevel, 0.0f);
    EXPECT_GT(s.profile->currentLevel.swordBaseDamage, 0.0f);

    // 7 is below the end of every row these cases settle on, the smallest being 40, so the
    // experience is saved and the player's own level must not move to that of the borrowed row.
    s.profile->AddExp(7);
    Play(0.5);
    EXPECT_EQ(StoredProfile()->playerExp, 7);
    EXPECT_EQ(s.profile->player.playerLevel, c.playerLevel);
}

// When the player's row is missing, the nearest lower one stands in: level 2 with rows 1 and 3
// takes row 1, and level 6 with rows 1 and 2 takes row 2. With only higher rows, the lowest is
// used, so level 1 gets row 5. A table without rows leaves the built-in values, written as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelTable,
    ::testing::Values(
        BadTableCase{"HeaderOnly", kHeader, std::nullopt, 1, 0},
        BadTableCase{"NoTextAtAll", "", std::nullopt, 1, 0},
        BadTableCase{"PlayersRowLacksAColumn", std::string(kHeader) + Row(1, 0, 40) + "2,40,90,109\n" + Row(3, 90, 150),
                     std::nullopt, 2, 1},
        BadTableCase{"NoRowForThePlayersLevel", std::string(kHeader) + Row(1, 0, 40) + Row(2, 40, 90), std::nullopt,
                     6, 2},
        BadTableCase{"OnlyHigherRows", std::string(kHeader) + Row(5, 0, 40) + Row(6, 40, 90), std::nullopt, 1, 5},
        BadTableCase{"EmptyRemoteTableFallsBackToTheCsv",
                     std::string(kHeader) + Row(1, 0, 1000) + Row(2, 1000, 2000), 0, 1, 1,
                     engine::LogLevel::Warning}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gamecore_tests
