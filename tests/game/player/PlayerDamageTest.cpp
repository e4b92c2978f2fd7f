// What a player hit is worth: the level row per weapon, every multiplier of the formula in its
// order in single precision, and the rounding half to even.

#include <cmath>

#include "game/npc/NPC.h"
#include "tests/game/player/VitalsSceneFixture.h"

namespace vitals_tests {
namespace {

using PlayerDamageTest = VitalsSceneFixture;

TEST(PlayerDamageRounding, HalvesGoToTheEvenNeighbourEverythingElseToTheNearest) {
    struct Case {
        float value;
        float rounded;
    };
    const Case cases[] = {{2.5f, 2.0f},   {3.5f, 4.0f},     {-2.5f, -2.0f},     {-3.5f, -4.0f}, {0.5f, 0.0f},
                          {1.5f, 2.0f},   {7.5f, 8.0f},     {4.5f, 4.0f},       {28.6f, 29.0f}, {2.4999998f, 2.0f},
                          {2.5000002f, 3.0f}, {-0.4f, -0.0f}, {0.0f, 0.0f},     {8388607.5f, 8388608.0f},
                          {16777216.0f, 16777216.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PlayerDamage::RoundHalfToEven(c.value), c.rounded);
    }
}

TEST_F(PlayerDamageTest, EachWeaponTypeTakesItsOwnLevelValuesAndTheGunFiresFiveTimesItsTableRate) {
    Vitals v = StartVitals();
    PlayerDamage* damage = Player(v.scene)->playerDamage.get();
    ASSERT_NE(damage, nullptr);
    PlayerWeapon* sword = damage->activeWeapon.get();
    ASSERT_NE(sword, nullptr);

    struct Case {
        WeaponType type;
        float baseDamage;
        float speed;
    };
    // Level 1 of the fixture's table.
    const Case cases[] = {{WeaponType::Sword, 10.0f, 0.8f},
                          {WeaponType::Submachine, 5.0f, 0.4f},
                          {WeaponType::ShipCannon, 20.0f, 1.2f},
                          {WeaponType::Shotgun, 3.0f, 1.1f},
                          {WeaponType::ChoppingAxe, 0.0f, 0.0f}};
    engine::GameObject* other = world().CreateGameObject("OtherWeapon");
    PlayerWeapon* weapon = other->AddComponent<PlayerWeapon>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        weapon->weaponType = c.type;
        const WeaponLevel given = damage->GetActiveWeaponCurrentWeaponLevel(weapon);
        EXPECT_FLOAT_EQ(given.baseDamage, c.baseDamage);
        EXPECT_FLOAT_EQ(given.speed, c.speed);
        // Without a weapon, the active one.
        sword->weaponType = c.type;
        const WeaponLevel active = damage->GetActiveWeaponCurrentWeaponLevel();
        EXPECT_FLOAT_EQ(active.baseDamage, c.baseDamage);
        EXPECT_FLOAT_EQ(active.speed, c.speed);
    }

    // A level-up changes the values at the next read.
    sword->weaponType = WeaponType::Submachine;
    v.scene.profile->player.playerLevel = 2;
    v.scene.profile->UpdateCurrentLevel();
    EXPECT_FLOAT_EQ(damage->GetActiveWeaponCurrentWeaponLevel().baseDamage, 5.5f);
    EXPECT_FLOAT_EQ(damage->GetActiveWeaponCurrentWeaponLevel().speed, 1.9f / 5.0f);

    // Neither a weapon nor an active one: zeros, and the log says why.
    LogCapture log;
    damage->activeWeapon = nullptr;
    const WeaponLevel none = damage->GetActiveWeaponCurrentWeaponLevel();
    EXPECT_EQ(none.baseDamage, 0.0f);
    EXPECT_EQ(none.speed, 0.0f);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PlayerDamageTest, EveryMultiplierCountsInOrderInSinglePrecisionThenHalvesRoundToEven) {
    // The allies' factor is 1 in every scene until the ally catalogue exists; the ad-creative
    // tool's factor, last in the product, stands in for it where a case needs one (the same float
    // multiplications in the same order).
    struct Case {
        const char* name;
        WeaponType weapon;
        float shop;
        float power;
        const char* skin;  // the equipped hero skin
        float last;        // allies' factor (through the tool)
        float expected;
        float unrounded;
    };
    const Case cases[] = {
        {"all five", WeaponType::Sword, 1.25f, 1.6f, "knight", 1.3f, 29.0f, 10.0f * 1.25f * 1.6f * 1.1f * 1.3f},
        {"7.5 up to 8", WeaponType::Submachine, 1.5f, 1.0f, "default", 1.0f, 8.0f, 7.5f},
        {"4.5 down to 4", WeaponType::Shotgun, 1.5f, 1.0f, "default", 1.0f, 4.0f, 4.5f},
        {"the cannon", WeaponType::ShipCannon, 1.1f, 1.0f, "default", 1.0f, 22.0f, 20.0f * 1.1f},
        {"the axe deals nothing", WeaponType::ChoppingAxe, 1.5f, 1.6f, "knight", 1.3f, 0.0f, 0.0f},
        {"a shop factor of 0", WeaponType::Sword, 0.0f, 1.6f, "knight", 1.0f, 0.0f, 0.0f},
    };
    VitalsOptions options;
    options.adTool = true;
    Vitals v = StartVitals({}, options);
    world().Step(kFrame);
    PlayerDamage* damage = Player(v.scene)->playerDamage.get();
    ASSERT_NE(damage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        damage->activeWeapon->weaponType = c.weapon;
        damage->damageBonusFromShop = c.shop;
        v.power->rangedMultiplier = c.power;
        v.scene.profile->player.activeHumanSkin = c.skin;
        v.adTool->data.playerDamageMultiplier = c.last;
        v.scene.gm->bonusDamageTotalFromAllies = 0.0f;  // recomputed by every hit
        EXPECT_EQ(damage->GetDamagePlayerShouldDeal(), c.expected);
        EXPECT_EQ(damage->damageDoneOnInteract, c.unrounded);
        EXPECT_EQ(v.scene.gm->bonusDamageTotalFromAllies, 1.0f);
    }
}

TEST_F(PlayerDamageTest, TheHitIsLoggedWithItsFactors) {
    Vitals v = StartVitals();
    world().Step(kFrame);
    PlayerDamage* damage = HeroWithSword(v.scene);
    ASSERT_NE(damage, nullptr);
    damage->damageBonusFromShop = 1.25f;
    v.power->rangedMultiplier = 1.6f;
    LogCapture log;
    EXPECT_EQ(damage->GetDamagePlayerShouldDeal(), 20.0f);
    EXPECT_NE(log.Find("Damage: 20 = baseDamage(10) * damageFromShop(1.25) * powerModeMultiplier(1.6)"), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(PlayerDamageTest, TheSkinIsTheActivePlayersAlsoForTheSwordAndTheToolCountsWhenSwitchedOff) {
    SceneSetup sea;
    sea.area = Area::OpenSeaWater;
    sea.firstRun.activeHumanSkin = "knight";  // power 1.1: not the ship's
    sea.firstRun.activeShipSkin = "galleon";  // power 1.3
    VitalsOptions options;
    options.adTool = true;
    Vitals v = StartVitals(sea, options);
    Play(0.7);
    PlayerControllerBase* ship = Player(v.scene);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->pcType, PlayerControllerType::Boat);
    PlayerDamage* damage = ship->playerDamage.get();
    damage->activeWeapon->weaponType = WeaponType::ShipCannon;
    EXPECT_EQ(damage->GetDamagePlayerShouldDeal(), 26.0f);  // 20 × 1.3

    // An ally fighting with the player's sword at sea takes the ship's skin too.
    engine::GameObject* allySword = world().CreateGameObject("AllySword");
    PlayerWeapon* sword = allySword->AddComponent<PlayerWeapon>();
    sword->weaponType = WeaponType::Sword;
    EXPECT_EQ(damage->GetDamagePlayerShouldDeal(sword), 13.0f);  // 10 × 1.3

    // The tool's object may be switched off in its own way; its multiplier still counts.
    v.adTool->data.playerDamageMultiplier = 2.0f;
    v.adTool->SetEnabled(false);
    EXPECT_EQ(damage->GetDamagePlayerShouldDeal(), 52.0f);
}

TEST_F(PlayerDamageTest, WithoutTheOtherFeaturesTheirFactorsAreOneAndAnUnknownSkinIsReported) {
    VitalsOptions bare;
    bare.powerMode = false;
    bare.skins = false;
    bare.upgrades = false;
    Vitals v = StartVitals({}, bare);
    world().Step(kFrame);
    PlayerDamage* damage = HeroWithSword(v.scene);
    ASSERT_NE(damage, nullptr);
    LogCapture quiet;
    EXPECT_EQ(damage->GetDamagePlayerShouldDeal(), 10.0f);
    EXPECT_TRUE(quiet.Errors().empty()) << ::testing::PrintToString(quiet.Errors());
    EndWorld();

    Vitals offers = StartVitals();
    world().Step(kFrame);
    PlayerDamage* sword = HeroWithSword(offers.scene);
    ASSERT_NE(sword, nullptr);
    offers.scene.profile->player.activeHumanSkin = "pirate";  // sold nowhere
    LogCapture log;
    EXPECT_EQ(sword->GetDamagePlayerShouldDeal(), 10.0f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"pirate\""), std::string::npos);
}

TEST_F(PlayerDamageTest, TheFirstHitBeforeAnyUpgradeRefreshDealsTheBaseDamage) {
    // The templates author a shop factor of 1: a hero or ship that has not had its upgrades
    // applied yet still hits for the level's damage, not 0.
    Vitals hero = StartVitals();
    world().Step(kFrame);
    EXPECT_EQ(Player(hero.scene)->playerDamage->damageBonusFromShop, 1.0f);
    ASSERT_NE(HeroWithSword(hero.scene), nullptr);
    EXPECT_EQ(Player(hero.scene)->playerDamage->GetDamagePlayerShouldDeal(), 10.0f);

    SceneSetup sea;
    sea.area = Area::OpenSeaWater;
    Vitals ship = StartVitals(sea);
    Play(0.7);
    ASSERT_NE(Player(ship.scene), nullptr);
    EXPECT_EQ(Player(ship.scene)->playerDamage->damageBonusFromShop, 1.0f);
    EXPECT_GT(Player(ship.scene)->playerDamage->GetDamagePlayerShouldDeal(), 0.0f);
}

}  // namespace
}  // namespace vitals_tests
