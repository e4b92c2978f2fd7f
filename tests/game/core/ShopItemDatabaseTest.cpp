// The upgrade database: the level tables read when it starts, the bought levels applied to the
// hero or the ship (level 0 when nothing is bought yet), bad tables and levels refused with a
// line in the log; and the shipped scenes' database and tables.

#include "engine/ui/Text.h"
#include "game/ui/hud/CurrencyPanelUi.h"
#include "tests/game/player/VitalsSceneFixture.h"

// Runs the upgrade database inside built scenes: stepping the world makes it read its tables,
// SetBoughtLevel stores what the player owns, and RefreshFromUpgrades turns those levels into
// factors on the current player's damage, health and movement. Storing a level changes no factor
// by itself; it takes an explicit refresh or the one that follows shortly after the hero starts.
// The last test loads the shipped scenes instead of hand-written set-ups. PrintTo stands outside
// the test namespaces, beside UpgradeLevel, so that GoogleTest finds it by argument-dependent
// lookup and prints readable rows on failure.
void PrintTo(const UpgradeLevel& l, std::ostream* os) {
    *os << "{" << l.level << ", " << l.cost << ", " << l.value << ", " << l.isRv << "}";
}

namespace vitals_tests {
namespace {

using ShopItemDatabaseTest = VitalsSceneFixture;

TEST_F(ShopItemDatabaseTest, TablesBecomeLevelsInFileOrderAndBadRowsOrTablesAreLoggedAndLeftOut) {
    WriteTable("Mixed",
               "level,cost,value\n"
               "0,0,1000\n"
               "2,300,1250\n"
               "1,abc,1100\n"  // a cost that is no whole number
               "x,10,1100\n"   // nor a level
               "3,40,lots\n"   // a value that is no number
               "4,50\n"        // no value
               "1,120,1100.5\n");
    VitalsOptions options;
    // The second item names a table that was not written, so one shop covers both bad rows and a
    // missing table.
    options.shops = {{"MixedShop", {Upgrade("damage", "Mixed"), Upgrade("shipDamage", "NoSuchTable")}}};
    // Must exist before the scene starts, because the errors are logged while the database starts.
    LogCapture log;
    Vitals v = StartVitals({}, options);
    world().Step(kFrame);  // the database starts

    PoiItems* shop = v.upgrades->GetItemsByPoiId("MixedShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(v.upgrades->GetItemsByPoiId("PlayerUpgradeShop"), nullptr);
    // Table values are thousandths: 1250 becomes 1.25 and 1100.5 becomes 1.1005. Rows keep file
    // order (0, 2, 1), so an index into this list is not necessarily the level.
    EXPECT_EQ(shop->items[0].upgradeLevels,
              (std::vector<UpgradeLevel>{{0, 0, 1.0f, false}, {2, 300, 1.25f, false}, {1, 120, 1.1005f, false}}));
    EXPECT_TRUE(shop->items[1].upgradeLevels.empty());
    const std::vector<std::string> errors = log.Errors();
    for (const char* line : {"line 4 ", "line 5 ", "line 6 ", "line 7 "}) {
        int found = 0;
        for (const std::string& e : errors) found += e.find("tables/Mixed " + std::string(line)) != std::string::npos;
        EXPECT_EQ(found, 1) << line << ::testing::PrintToString(errors);
    }
    int missing = 0;
    for (const std::string& e : errors)
        missing += e.find("\"tables/NoSuchTable\" of \"shipDamage\"") != std::string::npos;
    EXPECT_EQ(missing, 1) << ::testing::PrintToString(errors);

    // Reading again replaces the levels instead of adding to them.
    shop->items[0].upgradeLevels[0].isRv = true;
    v.upgrades->LoadFromCSV();
    EXPECT_EQ(shop->items[0].upgradeLevels.size(), 3u);
    EXPECT_FALSE(shop->items[0].upgradeLevels[0].isRv);
}

TEST_F(ShopItemDatabaseTest, TheBoughtLevelsGoToTheHeroAndNothingBoughtIsLevelZero) {
    Vitals v = StartVitals();
    world().Step(kFrame);
    PlayerControllerBase* hero = Player(v.scene);
    // The damage figure checked further down is based on the sword, so the hero must be holding
    // it.
    ASSERT_NE(HeroWithSword(v.scene), nullptr);
    // A player that somehow starts with factors of 0 still ends up with 1 for what is not bought.
    hero->playerDamage->damageBonusFromShop = 0.0f;
    hero->playerHealth->regenMultiplier = 0.0f;
    hero->movementMultiplier = 0.0f;
    v.upgrades->RefreshFromUpgrades();
    EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.0f);
    EXPECT_EQ(hero->playerHealth->regenMultiplier, 1.0f);
    EXPECT_EQ(hero->movementMultiplier, 1.0f);
    // The lookup must not insert missing entries, or merely refreshing would change the profile.
    EXPECT_TRUE(v.scene.profile->player.attributes->values.empty()) << "reading a level creates no attribute";

    SetBoughtLevel("damage", "2");
    SetBoughtLevel("movementSpeedIncrease", "1");
    SetBoughtLevel("shipDamage", "1");        // the ship's: passed over on the hero
    SetBoughtLevel("shipHealthRegen", "2");
    v.upgrades->RefreshFromUpgrades();
    // Level 2 of the damage table gives 1.5; the regeneration factor stays 1 below although the
    // ship's level 2 is stored.
    EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.5f);
    EXPECT_EQ(hero->movementMultiplier, 1.1f);
    EXPECT_EQ(hero->playerHealth->regenMultiplier, 1.0f);
    EXPECT_EQ(hero->playerDamage->GetDamagePlayerShouldDeal(), 15.0f);  // the sword's 10 × 1.5

    // A regeneration bought later counts from the next health set-up.
    SetBoughtLevel("playerHealthRegen", "1");
    v.upgrades->RefreshFromUpgrades();
    // The refresh sets only the multiplier; SetValues works it into the amount, here 2.5 × 1.5 =
    // 3.75.
    hero->playerHealth->SetValues();
    EXPECT_EQ(hero->playerHealth->regenAmount, 2.5f * 1.5f);
}

TEST_F(ShopItemDatabaseTest, AtSeaTheShipTakesItsOwnUpgradesAndTheHerosArePassedOver) {
    SceneSetup sea;
    sea.area = Area::OpenSeaWater;
    Vitals v = StartVitals(sea);
    SetBoughtLevel("shipDamage", "2");
    SetBoughtLevel("shipSpeedIncrease", "1");
    SetBoughtLevel("shipHealthRegen", "2");
    SetBoughtLevel("damage", "1");
    // Chosen to tell the tables apart: level 2 gives the hero 2.0 but the ship 2.5, so a mix-up
    // would show in the last check.
    SetBoughtLevel("playerHealthRegen", "2");
    Play(0.7);
    PlayerControllerBase* ship = Player(v.scene);
    ASSERT_NE(ship, nullptr);
    v.upgrades->RefreshFromUpgrades();
    EXPECT_EQ(ship->playerDamage->damageBonusFromShop, 2.0f);
    EXPECT_EQ(ship->movementMultiplier, 1.05f);
    EXPECT_EQ(ship->playerHealth->regenMultiplier, 2.5f);
}

TEST_F(ShopItemDatabaseTest, TheBoughtLevelsReachTheHeroAQuarterSecondAfterItStarts) {
    Vitals v = StartVitals();
    SetBoughtLevel("damage", "2");
    SetBoughtLevel("movementSpeedIncrease", "1");
    SetBoughtLevel("playerHealthRegen", "2");
    // Nothing here calls the refresh. The two spans, 0.2 s and then 0.3 s in total, bracket the
    // quarter second after which it comes by itself.
    Play(0.2);
    PlayerControllerBase* hero = Player(v.scene);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.0f) << "the template's factor until the refresh";
    EXPECT_EQ(hero->movementMultiplier, 1.0f);
    EXPECT_EQ(hero->playerHealth->regenMultiplier, 1.0f);
    Play(0.1);
    EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.5f);
    EXPECT_EQ(hero->movementMultiplier, 1.1f);
    EXPECT_EQ(hero->playerHealth->regenMultiplier, 2.0f);
}

TEST_F(ShopItemDatabaseTest, AppliedUpgradesRefreshTheCurrencyCounters) {
    Vitals v = StartVitals();
    Play(0.5);  // past the refresh the hero asks for 0.25 s after it starts
    CurrencyPanelUi* cash = nullptr;
    for (CurrencyPanelUi* panel : engine::Object::FindObjectsOfType<CurrencyPanelUi>())
        if (panel->carryableType == CarryableType::Cash) cash = panel;
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(cash->amountText.get(), nullptr);
    // Writes the value directly, without telling the counter. It still shows 0 a second later, so
    // it does not poll the profile and depends on the refresh to catch up.
    v.scene.profile->GetInventoryAttributeDataByKey("cash").value = "500";  // not shown yet
    Play(1.0);
    EXPECT_EQ(cash->amountText->text, "0");
    v.upgrades->RefreshFromUpgrades();
    Play(1.0);
    EXPECT_EQ(cash->amountText->text, "500");
}

TEST_F(ShopItemDatabaseTest, ALevelThatIsNoWholeNumberOrHasNoRowIsLoggedAndTheOthersStillApply) {
    struct Case {
        const char* bought;
        const char* logged;
    };
    const Case cases[] = {{"lots", "is \"lots\", not a whole number"},
                          {"2.5", "is \"2.5\", not a whole number"},
                          {"7", "has no level 7 in \"tables/UpgradeDamage\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        // Clears the levels stored by the previous case before the next scene is built.
        store().DeleteAll();
        Vitals v = StartVitals();
        world().Step(kFrame);
        PlayerControllerBase* hero = Player(v.scene);
        // Differs from level 0's factor of 1, so the check tells "left untouched" apart from
        // "reset to level 0".
        hero->playerDamage->damageBonusFromShop = 1.25f;  // what an earlier refresh left
        SetBoughtLevel("damage", c.bought);
        SetBoughtLevel("playerHealthRegen", "2");
        LogCapture log;
        v.upgrades->RefreshFromUpgrades();
        EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.25f);
        // The faulty damage level must not stop the remaining items from being applied.
        EXPECT_EQ(hero->playerHealth->regenMultiplier, 2.0f);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.logged), std::string::npos) << log.Errors()[0];
        // Each case builds its own scene, so the current one is ended before the loop goes on.
        EndWorld();
    }
}

TEST_F(ShopItemDatabaseTest, NoItemOrNoPlayerAppliesNothing) {
    Vitals v = StartVitals();
    world().Step(kFrame);
    LogCapture log;
    v.upgrades->ApplyUpgradeFromAll(nullptr);
    EXPECT_NE(log.Find("upgradeItem is null! Probably does not exist in the PlayerProfile attributes"), nullptr);

    PlayerControllerBase* hero = Player(v.scene);
    SetBoughtLevel("damage", "2");
    // Taking the player away after set-up leaves the items and the bought level intact; each of
    // the six items then reports the missing player, and the hero keeps its factor of 1.
    v.scene.gm->pcBase = nullptr;
    v.upgrades->RefreshFromUpgrades();
    const std::vector<std::string> errors = log.Errors();
    EXPECT_EQ(errors.size(), 6u) << "once per item";
    for (const std::string& line : errors) EXPECT_NE(line.find("PC BASE IS NULL!!!"), std::string::npos) << line;
    EXPECT_EQ(hero->playerDamage->damageBonusFromShop, 1.0f);
}

// The shipped content: the scenes' databases, their tables and the power mode's authored value.
using ShippedUpgradesTest = gamecore_tests::GameSceneFixture;

TEST_F(ShippedUpgradesTest, EveryGameplaySceneAppliesLevelZeroOfEverySixUpgradeTablesOnAFreshProfile) {
    const char* ids[] = {"movementSpeedIncrease", "damage", "playerHealthRegen",
                         "shipSpeedIncrease",     "shipDamage", "shipHealthRegen"};
    // One world serves all three scenes, so each load also follows on from the scene before.
    engine::World& world = NewWorld();
    for (const char* scene : {"QvGame_LVL1", "QvGame_Port", "QvGame_OpenSea"}) {
        SCOPED_TRACE(scene);
        LogCapture log;
        engine::SceneManager::LoadScene(scene);
        // One second of frames, well past the quarter-second refresh.
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
        ShopItemDatabase* database = ShopItemDatabase::Instance();
        ASSERT_NE(database, nullptr);
        std::vector<std::string> seen;
        for (const PoiItems& shop : database->poiItems) {
            for (const UpgradeItem& item : shop.items) {
                SCOPED_TRACE(item.shopItemId);
                seen.push_back(item.shopItemId);
                ASSERT_GE(item.upgradeLevels.size(), 2u);
                // Starting below the first row lets level 0, with cost 0 and value 1, pass the
                // strict comparisons. From there both must rise with every level.
                float value = 0.0f;
                int cost = -1;
                for (size_t level = 0; level < item.upgradeLevels.size(); ++level) {
                    const UpgradeLevel& row = item.upgradeLevels[level];
                    // Unlike the hand-written table above, shipped rows must be numbered 0, 1, 2
                    // and so on without gaps.
                    EXPECT_EQ(row.level, static_cast<int>(level));
                    EXPECT_GT(row.value, value);
                    EXPECT_GT(row.cost, cost);
                    value = row.value;
                    cost = row.cost;
                }
                EXPECT_EQ(item.upgradeLevels[0].value, 1.0f);
                EXPECT_EQ(item.upgradeLevels[0].cost, 0);
            }
        }
        // Compares order as well as content, across all shops joined together.
        EXPECT_EQ(seen, std::vector<std::string>(std::begin(ids), std::end(ids)));

        QELGameManager* gm = QELGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->pcBase.get(), nullptr);
        PlayerControllerBase* player = gm->pcBase.get();
        database->RefreshFromUpgrades();
        EXPECT_EQ(player->playerDamage->damageBonusFromShop, 1.0f);
        EXPECT_EQ(player->playerHealth->regenMultiplier, 1.0f);
        EXPECT_EQ(player->movementMultiplier, 1.0f);
        // Power mode is off: the maximum health is the level's.
        ASSERT_NE(PowerMode::Instance(), nullptr);
        EXPECT_EQ(PowerMode::Instance()->hpMultiplier, 1.0f);
        const PlayerLevel& row = PlayerProfile::Instance()->currentLevel;
        const bool ship = player->pcType == PlayerControllerType::Boat;
        // Ships and heroes have separate health figures in the same level row.
        const float level = ship ? row.playerHpAtThisLevelShip : row.playerHpAtThisLevel;
        // Maximum health drops the fraction: a level figure of 120.7 would give 120.
        EXPECT_EQ(player->playerHealth->maximumHealth, std::trunc(level));
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    }
}

}  // namespace
}  // namespace vitals_tests
