/*
 * Pins the JSON text form of the player's saved profile and the mapping between area names and
 * numbers. Records are built in memory, written with DataManager::ToJson and compared with literal
 * text, then read back through FromJson, or through Parse where the reason for a refusal or the
 * list of defaulted members matters. The literal comparisons fix member names, member order, null
 * for unset parts and numbers for enums, so a change that would alter stored text fails here.
 */
#include "game/core/manager/Area.h"
#include "game/core/profile/Player.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"

#include <gtest/gtest.h>

namespace {

// The profile as the first gameplay scene seeds it: five empty ally slots, default skins and
// every switch on.
Player FirstRunProfile() {
    Player p;
    p.playerLevel = 1;
    // A default Player leaves these parts unset, and unset parts are written as null. Assigning an
    // empty value engages them, so they come out as empty lists instead.
    p.inventory = PlayerInventory{};
    p.attributes = PlayerAtrributes{};
    p.allies = Allies{};
    for (int n = 1; n <= 5; ++n) {
        // Slot n carries "-n" as both ids: the third slot, at index 2, is "-3" with 0 hp.
        std::string empty = "-" + std::to_string(n);
        p.allies->allies.push_back({empty, empty, 0.0f});
    }
    p.gameSettings = GameSettings{};
    return p;
}

TEST(PlayerRecord, FirstRunProfileIsCompactInFieldOrderWithNumbersForEnumsAndNullForUnset) {
    Player p = FirstRunProfile();
    // Area5 is written as 6, not 5, because OpenSeaWater and Port stand between Area3 and Area4:
    // Area1 is 0, Port 4, Area4 5, Area5 6.
    p.lastVisitedArea = Area::Area5;
    EXPECT_EQ(DataManager::ToJson(p),
              R"({"playerId":null,"playerName":null,"playerLevel":1,"playerExp":0,"hasUsedPowerModeRvFree":false,)"
              R"("inventory":{"items":[]},"attributes":{"values":[]},"lastVisitedArea":6,)"
              R"("allies":{"allies":[{"allyNpcId":"-1","uniqueAllyId":"-1","hp":0.0},)"
              R"({"allyNpcId":"-2","uniqueAllyId":"-2","hp":0.0},{"allyNpcId":"-3","uniqueAllyId":"-3","hp":0.0},)"
              R"({"allyNpcId":"-4","uniqueAllyId":"-4","hp":0.0},{"allyNpcId":"-5","uniqueAllyId":"-5","hp":0.0}]},)"
              R"("activeHumanSkin":"default","activeShipSkin":"defaultShip",)"
              R"("gameSettings":{"isHapticOn":true,"isMusicOn":true,"isSFX":true}})");
}

TEST(PlayerRecord, UnsetPartsAreNullAndEntriesKeepTheirOrder) {
    Player p;
    p.playerId = "abc";
    p.inventory = PlayerInventory{{{"cash", "120", std::nullopt}, {"gems", "3", std::nullopt}}};
    EXPECT_EQ(DataManager::ToJson(p),
              R"({"playerId":"abc","playerName":null,"playerLevel":0,"playerExp":0,"hasUsedPowerModeRvFree":false,)"
              R"("inventory":{"items":[{"key":"cash","value":"120","name":null},{"key":"gems","value":"3","name":null}]},)"
              R"("attributes":null,"lastVisitedArea":0,"allies":null,"activeHumanSkin":"default",)"
              R"("activeShipSkin":"defaultShip","gameSettings":null})");
}

TEST(PlayerRecord, FloatsAreWrittenAsTheShortestTextThatReadsBack) {
    struct Case {
        float hp;
        const char* text;
    };
    // A third needs eight digits: 0.3333333 would read back as the neighbouring float. 100 keeps
    // its ".0", so a whole number still looks like a float in the text.
    for (const Case& c : {Case{0.1f, "0.1"}, Case{55.3f, "55.3"}, Case{100.0f, "100.0"}, Case{1.0f / 3.0f, "0.33333334"},
                          Case{123456.79f, "123456.79"}}) {
        AlliesData ally{"knight", "knight_7", c.hp};
        std::string json = DataManager::ToJson(ally);
        EXPECT_EQ(json, std::string(R"({"allyNpcId":"knight","uniqueAllyId":"knight_7","hp":)") + c.text + "}");
        auto back = DataManager::FromJson<AlliesData>(json);
        ASSERT_TRUE(back.has_value());
        // Compared exactly, since the text has to bring back the very same float; a tolerance
        // would hide a lost digit.
        EXPECT_EQ(back->hp, c.hp) << c.text;
    }
}

TEST(PlayerRecord, ReadsBackWhatItWrote) {
    Player p = FirstRunProfile();
    p.playerId = "id-1";
    p.playerExp = 345;
    p.hasUsedPowerModeRvFree = true;
    p.lastVisitedArea = Area::Dungeon2;
    // The arrows here and below need engaged optionals, which FirstRunProfile guarantees; on a
    // plain Player they would be undefined behaviour.
    p.inventory->items.push_back({"cash", "7", std::nullopt});
    p.attributes->values.push_back({StorageKeys::kStatTotalKills, "12.5", std::nullopt});
    p.allies->allies[2] = {"archer", "archer_3", 41.5f};
    p.activeShipSkin = "pirate";
    p.gameSettings->isMusicOn = false;

    std::string json = DataManager::ToJson(p);
    auto back = DataManager::FromJson<Player>(json);
    ASSERT_TRUE(back.has_value());
    // Writing the copy again compares every written member at once, without naming each. The
    // direct checks that follow look at the values themselves.
    EXPECT_EQ(DataManager::ToJson(*back), json);
    EXPECT_EQ(back->lastVisitedArea, Area::Dungeon2);
    EXPECT_FALSE(back->gameSettings->isMusicOn);
    EXPECT_EQ(back->allies->allies[2].hp, 41.5f);
}

TEST(PlayerRecord, OldTextWithoutGameSettingsReadsWithItUnsetAndOtherDefaults) {
    auto p = DataManager::FromJson<Player>(
        R"({"playerLevel":4,"playerExp":200,"inventory":{"items":[{"key":"cash","value":"50"}]},"lastVisitedArea":4})");
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->gameSettings.has_value());
    EXPECT_FALSE(p->attributes.has_value());
    EXPECT_FALSE(p->allies.has_value());
    EXPECT_FALSE(p->playerId.has_value());
    EXPECT_EQ(p->playerLevel, 4);
    EXPECT_EQ(p->lastVisitedArea, Area::Port);
    EXPECT_EQ(p->activeHumanSkin, "default");
    EXPECT_EQ(p->activeShipSkin, "defaultShip");
    ASSERT_TRUE(p->inventory.has_value());
    ASSERT_EQ(p->inventory->items.size(), 1u);
    EXPECT_EQ(p->inventory->items[0].value, "50");
    EXPECT_FALSE(p->inventory->items[0].name.has_value());
}

TEST(PlayerRecord, UnknownMembersAreIgnoredAtEveryDepth) {
    auto p = DataManager::FromJson<Player>(
        R"({"version":3,"playerLevel":2,"gameSettings":{"isSFX":false,"volume":0.5},)"
        R"("allies":{"allies":[{"allyNpcId":"-1","uniqueAllyId":"-1","hp":0,"mood":"happy"}],"extra":[]}})");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->playerLevel, 2);
    ASSERT_TRUE(p->gameSettings.has_value());
    EXPECT_FALSE(p->gameSettings->isSFX);
    // The text gives gameSettings but not this member, so it keeps its default of true inside an
    // object that is present.
    EXPECT_TRUE(p->gameSettings->isHapticOn);
    ASSERT_EQ(p->allies->allies.size(), 1u);
    EXPECT_EQ(p->allies->allies[0].allyNpcId, "-1");
}

TEST(PlayerRecord, AValueOfTheWrongKindKeepsItsMembersDefaultAndIsListed) {
    const struct {
        const char* text;
        // Path from the root to the refused value, with list entries given by index from 0, as in
        // "/allies/allies/0/hp".
        const char* member;
    } cases[] = {{R"({"playerLevel":"three","playerExp":5})", "/playerLevel"},
                 {R"({"lastVisitedArea":"Area5","playerExp":5})", "/lastVisitedArea"},
                 {R"({"gameSettings":{"isSFX":1},"playerExp":5})", "/gameSettings/isSFX"},
                 {R"({"inventory":{"items":{}},"playerExp":5})", "/inventory/items"},
                 {R"({"allies":{"allies":[{"hp":"full"}]},"playerExp":5})", "/allies/allies/0/hp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        std::vector<std::string> defaulted;
        std::optional<Player> p = DataManager::Parse<Player>(c.text, why, defaulted);
        ASSERT_TRUE(p.has_value()) << why;
        // playerExp follows the bad member in each text, so its 5 shows that reading went on past
        // it.
        EXPECT_EQ(p->playerExp, 5);
        EXPECT_EQ(p->playerLevel, 0);
        EXPECT_EQ(p->lastVisitedArea, Area::Area1);
        ASSERT_EQ(defaulted.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the path and ": " are fixed, the explanation after them is free.
        EXPECT_EQ(defaulted[0].rfind(std::string(c.member) + ": ", 0), 0u) << defaulted[0];
    }
}

TEST(PlayerRecord, TextThatIsNoProfileAtAllIsRefusedWithTheReason) {
    // The first three are valid JSON but not objects, the fourth lacks its closing brace and the
    // last is empty. A refusal gives no value, so a caller can tell it from a profile full of
    // defaults.
    for (const char* bad : {R"([1,2])", R"("player")", "null", R"({"playerLevel":1)", ""}) {
        std::string why;
        std::vector<std::string> defaulted;
        EXPECT_FALSE(DataManager::Parse<Player>(bad, why, defaulted).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(Area, NamesAndNumbersMatchBothWays) {
    // The position in this table is the enum's number, which profiles store. The order does not
    // follow the names: Area9 is 12, after both dungeons. Inserting an area in the middle would
    // make stored numbers mean other areas.
    const char* names[kAreaCount] = {"Area1", "Area2",  "Area3",    "OpenSeaWater", "Port",
                                     "Area4", "Area5",  "Area6",    "Area7",        "Area8",
                                     "Dungeon1", "Dungeon2", "Area9", "Area10",     "Area11"};
    for (int i = 0; i < kAreaCount; ++i) {
        EXPECT_EQ(AreaName(static_cast<Area>(i)), names[i]);
        EXPECT_EQ(AreaFromName(names[i]), static_cast<Area>(i));
    }
    EXPECT_FALSE(AreaFromName("area1").has_value());
    EXPECT_FALSE(AreaFromName("Area12").has_value());
    // 15 is one past the last area, Area11 at 14; a number without a name comes back as its
    // digits.
    EXPECT_EQ(AreaName(static_cast<Area>(15)), "15");
}

}  // namespace
