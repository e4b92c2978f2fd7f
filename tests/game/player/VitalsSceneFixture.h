#pragma once
// A gameplay scene for the damage, health and upgrade tests: the core scene (profile, game
// manager, HUD) served a small level table and small upgrade tables, plus what the player's
// damage and health read from other features: the power-mode boost, the skin offers, the upgrade
// database and the wallet. Everything is added before the scene's first frame, so the player's
// own start-up already sees it.

#include <string>
#include <utility>
#include <vector>

#include "game/core/records/ShopItemDatabase.h"
#include "game/player/carry/PlayerCarryMultiple.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapons/PlayerDamage.h"
#include "game/player/weapons/PowerMode.h"
#include "game/services/AdCreativeTools.h"
#include "game/ui/shop/PlayerShopManager.h"
#include "tests/game/core/GameSceneFixture.h"

namespace vitals_tests {

using gamecore_tests::LogCapture;
using gamecore_tests::SceneSetup;

// Two levels. Level 1: hero 100.9, ship 160.5, regeneration 2.5 per second; sword 10 every
// 0.8 s, gun 5 with a table interval of 2 (every 0.4 s), shotgun 3 every 1.1 s, cannon 20 every 1.2 s.
inline const char* kLevelTable =
    "level,minExp,maxExp,playerHpAtThisLevel,playerHpAtThisLevelShip,hpRegenRate,coinsRewardUponLevelUp,"
    "coinsRewardUponLevelUpRV,gemsRewardUponLevelUp,gemsRewardUponLevelUpRv,swordBaseDamage,swordSpeed,"
    "gunBaseDamage,gunSpeed,shotgunBaseDamage,shotgunSpeed,shipCannonBaseDamage,shipCannonSpeed\n"
    "1,0,40,100.9,160.5,2.5,50,75,5,10,10,0.8,5,2,3,1.1,20,1.2\n"
    "2,40,90,110,176,3,60,90,5,10,11,0.79,5.5,1.9,3.3,1.09,22,1.19\n";

// Each upgrade its own values, so an upgrade applied to the wrong field shows.
inline const std::vector<std::pair<std::string, std::string>> kUpgradeTables = {
    {"UpgradeSpeed", "level,cost,value\n0,0,1000\n1,50,1100\n2,120,1200\n"},
    {"UpgradeDamage", "level,cost,value\n0,0,1000\n1,100,1250\n2,300,1500\n"},
    {"UpgradeRegen", "level,cost,value\n0,0,1000\n1,80,1500\n2,160,2000\n"},
    {"UpgradeShipSpeed", "level,cost,value\n0,0,1000\n1,70,1050\n2,150,1300\n"},
    {"UpgradeShipDamage", "level,cost,value\n0,0,1000\n1,150,1100\n2,400,2000\n"},
    {"UpgradeShipRegen", "level,cost,value\n0,0,1000\n1,90,1750\n2,200,2500\n"},
};

inline UpgradeItem Upgrade(const std::string& id, const std::string& table) {
    UpgradeItem item;
    item.displayName = id;
    item.shopItemId = id;
    item.csvFileName = "tables/" + table;
    return item;
}

// The hero's shop and the ship's, as the shipped scenes list them.
inline std::vector<PoiItems> TwoShops() {
    return {
        {"PlayerUpgradeShop",
         {Upgrade("movementSpeedIncrease", "UpgradeSpeed"), Upgrade("damage", "UpgradeDamage"),
          Upgrade("playerHealthRegen", "UpgradeRegen")}},
        {"ShipUpgradeShop",
         {Upgrade("shipSpeedIncrease", "UpgradeShipSpeed"), Upgrade("shipDamage", "UpgradeShipDamage"),
          Upgrade("shipHealthRegen", "UpgradeShipRegen")}},
    };
}

// Skin offers: the two default skins lend nothing; "knight" (hero) and "galleon" (ship) lend
// damage and health.
inline std::vector<PlayerShopItem> SkinOffers() {
    return {{"default", 1.0f, 1.0f}, {"defaultShip", 1.0f, 1.0f}, {"knight", 1.1f, 1.2f}, {"galleon", 1.3f, 1.5f}};
}

struct VitalsOptions {
    bool powerMode = true;
    bool skins = true;
    bool upgrades = true;
    bool adTool = false;
    std::vector<PoiItems> shops = TwoShops();
};

class VitalsSceneFixture : public gamecore_tests::GameSceneFixture {
protected:
    // Content from a copy of the game's templates with the tables above in place of the game's.
    void SetUp() override {
        GameSceneFixture::SetUp();
        std::vector<std::pair<std::string, std::string>> tables = kUpgradeTables;
        tables.emplace_back("PlayerLevels", kLevelTable);
        UseTables(tables);
    }

    struct Vitals {
        Scene scene;
        PowerMode* power = nullptr;
        PlayerShopManager* skins = nullptr;
        ShopItemDatabase* upgrades = nullptr;
        AdCreativeTools* adTool = nullptr;
        PlayerCarryMultiple* wallet = nullptr;
    };

    // The core scene with the parts above; nothing has run a frame yet.
    Vitals StartVitals(const SceneSetup& setup = {}, const VitalsOptions& options = {}) {
        Vitals v;
        v.scene = StartScene(setup);
        engine::World& w = world();
        if (options.powerMode) v.power = w.CreateGameObject("PowerMode")->AddComponent<PowerMode>();
        if (options.skins) {
            v.skins = w.CreateGameObject("PlayerShopManager")->AddComponent<PlayerShopManager>();
            v.skins->playerShopItems = SkinOffers();
        }
        if (options.upgrades) {
            engine::GameObject* object = w.CreateGameObject("ShopItemDatabase");
            object->SetActive(false);
            v.upgrades = object->AddComponent<ShopItemDatabase>();
            v.upgrades->poiItems = options.shops;
            object->SetActive(true);
        }
        if (options.adTool) v.adTool = w.CreateGameObject("AdCreativeTools")->AddComponent<AdCreativeTools>();
        v.wallet = w.CreateGameObject("PlayerCarryMultiple")->AddComponent<PlayerCarryMultiple>();
        v.scene.gm->playerCarryMultiple = v.wallet;
        return v;
    }

    // The bought level of an upgrade, as a shop purchase leaves it in the profile.
    void SetBoughtLevel(const std::string& id, const std::string& level) {
        PlayerProfile* profile = PlayerProfile::Instance();
        ASSERT_NE(profile, nullptr);
        profile->GetAttributesAttributeDataByKey(id).value = level;
    }

    // The active player once it exists: the hero at once, the ship 0.6 s into the sea scene.
    PlayerControllerBase* Player(const Scene& s) { return s.gm->pcBase.get(); }

    // The hero's damage with the sword in hand (the hero starts with the gun set up by the HUD's
    // weapon buttons), for the worked cases that count the sword's base damage of 10.
    PlayerDamage* HeroWithSword(const Scene& s) {
        PlayerControllerBase* hero = Player(s);
        if (hero == nullptr || !hero->playerDamage) return nullptr;
        hero->playerDamage->SetUpSword();
        return hero->playerDamage.get();
    }
};

}  // namespace vitals_tests
