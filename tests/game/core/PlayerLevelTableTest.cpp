/*
 * Turns CSV text into player levels and checks both the values and the errors logged on the way.
 * Most tests hand text to CSVReader::Parse and its rows to PlayerLevelsFromRows, whose second
 * argument names the table in error lines. ReadPlayerLevelTable takes a content path instead, and
 * serves the missing-table and shipped-table tests. A row that cannot be read costs one error and
 * is left out, so each test looks at the log as well as the levels.
 */
#include "game/core/profile/PlayerLevelTable.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

const char* kHeader =
    "level,minExp,maxExp,playerHpAtThisLevel,playerHpAtThisLevelShip,hpRegenRate,coinsRewardUponLevelUp,"
    "coinsRewardUponLevelUpRV,gemsRewardUponLevelUp,gemsRewardUponLevelUpRv,swordBaseDamage,swordSpeed,"
    "gunBaseDamage,gunSpeed,shotgunBaseDamage,shotgunSpeed,shipCannonBaseDamage,shipCannonSpeed";

class LevelTable : public testing::Test {
protected:
    // Each test gets a new fixture and so a new capture, which lets a test count errors without
    // seeing those of the test before.
    testing_support::LogCapture log_;
};

TEST_F(LevelTable, EveryColumnLandsInItsFieldWhateverTheColumnOrder) {
    // Columns shuffled; integer columns may be written as whole floats, decimal ones as integers.
    std::string csv =
        "shipCannonSpeed,level,maxExp,minExp,playerHpAtThisLevel,playerHpAtThisLevelShip,hpRegenRate,"
        "coinsRewardUponLevelUp,coinsRewardUponLevelUpRV,gemsRewardUponLevelUp,gemsRewardUponLevelUpRv,"
        "swordBaseDamage,swordSpeed,gunBaseDamage,gunSpeed,shotgunBaseDamage,shotgunSpeed,shipCannonBaseDamage\n"
        "1.25,2,90.0,40,109,174.5,1.5,60,90,5,10,11.1,0.8,4.4,0.35,17.8,1.1,22\n";
    // Fields are matched by header name, not position: shipCannonSpeed comes first here and must
    // still get 1.25. The value 90.0 has no fraction, so it is accepted for the integer maxExp.
    std::vector<PlayerLevel> levels = PlayerLevelsFromRows(CSVReader::Parse(csv), "test");
    ASSERT_EQ(levels.size(), 1u);
    const PlayerLevel& l = levels[0];
    EXPECT_EQ(l.level, 2);
    EXPECT_EQ(l.minExp, 40);
    EXPECT_EQ(l.maxExp, 90);
    EXPECT_EQ(l.playerHpAtThisLevel, 109.0f);
    EXPECT_EQ(l.playerHpAtThisLevelShip, 174.5f);
    EXPECT_EQ(l.hpRegenRate, 1.5f);
    EXPECT_EQ(l.coinsRewardUponLevelUp, 60);
    EXPECT_EQ(l.coinsRewardUponLevelUpRV, 90);
    EXPECT_EQ(l.gemsRewardUponLevelUp, 5);
    EXPECT_EQ(l.gemsRewardUponLevelUpRv, 10);
    EXPECT_EQ(l.swordBaseDamage, 11.1f);
    EXPECT_EQ(l.swordSpeed, 0.8f);
    EXPECT_EQ(l.gunBaseDamage, 4.4f);
    EXPECT_EQ(l.gunSpeed, 0.35f);
    EXPECT_EQ(l.shotgunBaseDamage, 17.8f);
    EXPECT_EQ(l.shotgunSpeed, 1.1f);
    EXPECT_EQ(l.shipCannonBaseDamage, 22.0f);
    EXPECT_EQ(l.shipCannonSpeed, 1.25f);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(LevelTable, LargeWholeNumbersWrittenAsFloatsAreIntegers) {
    // The row mixes both spellings, 300000.0 beside 450000, and neither may lose digits or raise
    // an error at this size.
    std::string csv = std::string(kHeader) + "\n" +
                      "25,900000.0,1000000.0,100,160,1.5,300000.0,450000,5,10,10,0.8,4,0.35,16,1.1,20,1.2\n";
    std::vector<PlayerLevel> levels = PlayerLevelsFromRows(CSVReader::Parse(csv), "PlayerLevels");
    ASSERT_EQ(levels.size(), 1u) << testing::PrintToString(log_.Errors());
    EXPECT_EQ(levels[0].minExp, 900000);
    EXPECT_EQ(levels[0].maxExp, 1000000);
    EXPECT_EQ(levels[0].coinsRewardUponLevelUp, 300000);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(LevelTable, BadRowsAreSkippedWithTheirLineNamedAndGoodOnesKept) {
    std::string csv = std::string(kHeader) + "\n" +
                      "1,0,40,100,160,1.5,50,75,5,10,10,0.8,4,0.35,16,1.1,20,1.2\n"       // line 2: good
                      "2,40,90,109,174,1.6,60,90,5,10,11,0.79\n"                          // line 3: short
                      "3,90,150,118,190,1.8,70,110,5,10,12,fast,4.9,0.34,19,1.08,24,1.18\n"  // line 4: text
                      "4,150,220.5,129,207,1.9,85,130,6,12,13,0.78,5.5,0.34,21,1.07,27,1.16\n"  // line 5: 220.5 int
                      "5,220,305,141,226,2.1,105,155,6,12,15,0.77,6.1,0.34,24,1.06,30,1.15\n";  // line 6: good
    std::vector<PlayerLevel> levels = PlayerLevelsFromRows(CSVReader::Parse(csv), "PlayerLevels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[1].level, 5);
    // One error per bad row, in row order, which is what lets the checks below address them by
    // index.
    ASSERT_EQ(log_.Errors().size(), 3u);
    EXPECT_NE(log_.Errors()[0].find("PlayerLevels line 3"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find("gunBaseDamage"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[1].find("line 4"), std::string::npos) << log_.Errors()[1];
    EXPECT_NE(log_.Errors()[1].find("\"fast\""), std::string::npos) << log_.Errors()[1];
    EXPECT_NE(log_.Errors()[2].find("line 5"), std::string::npos) << log_.Errors()[2];
    EXPECT_NE(log_.Errors()[2].find("maxExp"), std::string::npos) << log_.Errors()[2];
}

TEST_F(LevelTable, AnEmptyTableGivesNoLevelsAndSaysSo) {
    // No text, a header without a line end and a header with one all count as an empty table. The
    // log is cleared on each pass so that the single error belongs to that input alone.
    for (const std::string& csv : {std::string(), std::string(kHeader), std::string(kHeader) + "\n"}) {
        log_.Clear();
        EXPECT_TRUE(PlayerLevelsFromRows(CSVReader::Parse(csv), "PlayerLevels").empty());
        EXPECT_EQ(log_.Errors().size(), 1u);
    }
    log_.Clear();
    EXPECT_TRUE(ReadPlayerLevelTable("tables/NoSuchTable").empty());
    EXPECT_FALSE(log_.Errors().empty());
}

TEST_F(LevelTable, TheShippedTableIsContiguousAndGrowsTheWayThePlayerFeelsIt) {
    std::vector<PlayerLevel> levels = ReadPlayerLevelTable("tables/PlayerLevels");
    EXPECT_TRUE(log_.Errors().empty());
    // Stops the test on a short table, since the checks below index the first row and take front
    // and back.
    ASSERT_GE(levels.size(), 20u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].minExp, 0);
    // A first level-up after a few early kills (5 to 20 experience each).
    EXPECT_GE(levels[0].maxExp, 20);
    EXPECT_LE(levels[0].maxExp, 100);
    for (size_t i = 0; i < levels.size(); ++i) {
        const PlayerLevel& l = levels[i];
        SCOPED_TRACE("level " + std::to_string(l.level));
        EXPECT_GT(l.maxExp, l.minExp);
        EXPECT_GT(l.playerHpAtThisLevelShip, l.playerHpAtThisLevel);
        for (float speed : {l.swordSpeed, l.gunSpeed, l.shotgunSpeed, l.shipCannonSpeed}) {
            EXPECT_GE(speed, 0.25f);
            EXPECT_LE(speed, 1.25f);
        }
        // The first row has no row before it to compare with.
        if (i == 0) continue;
        const PlayerLevel& p = levels[i - 1];
        EXPECT_EQ(l.level, p.level + 1);
        // Ranges meet without a gap or overlap: if one level ends at 40, the next starts at 40.
        // The check after it keeps each range at least as wide as the last.
        EXPECT_EQ(l.minExp, p.maxExp);
        EXPECT_GE(l.maxExp - l.minExp, p.maxExp - p.minExp);
        // Health grows by 7 to 11 percent a level, so 100 must be followed by a value from 107 to
        // 111.
        float hpGrowth = l.playerHpAtThisLevel / p.playerHpAtThisLevel;
        EXPECT_GE(hpGrowth, 1.07f);
        EXPECT_LE(hpGrowth, 1.11f);
        EXPECT_GT(l.playerHpAtThisLevelShip, p.playerHpAtThisLevelShip);
        EXPECT_GT(l.hpRegenRate, p.hpRegenRate);
        EXPECT_GT(l.coinsRewardUponLevelUp, p.coinsRewardUponLevelUp);
        EXPECT_GT(l.coinsRewardUponLevelUpRV, p.coinsRewardUponLevelUpRV);
        EXPECT_GT(l.swordBaseDamage, p.swordBaseDamage);
        // The speed values may stay equal or fall from level to level, but not rise, while the
        // sword's damage must rise each time.
        EXPECT_LE(l.swordSpeed, p.swordSpeed);
        EXPECT_LE(l.gunSpeed, p.gunSpeed);
        EXPECT_LE(l.shotgunSpeed, p.shotgunSpeed);
        EXPECT_LE(l.shipCannonSpeed, p.shipCannonSpeed);
    }
    // Over the whole table damage outgrows health.
    const PlayerLevel& first = levels.front();
    const PlayerLevel& last = levels.back();
    // Compares last-to-first ratios: if health ends at 6 times its first value, each weapon's
    // damage must end at more than 6 times its own.
    float hp = last.playerHpAtThisLevel / first.playerHpAtThisLevel;
    for (float dmg : {last.swordBaseDamage / first.swordBaseDamage, last.gunBaseDamage / first.gunBaseDamage,
                      last.shotgunBaseDamage / first.shotgunBaseDamage,
                      last.shipCannonBaseDamage / first.shipCannonBaseDamage}) {
        EXPECT_GT(dmg, hp);
    }
}

}  // namespace
