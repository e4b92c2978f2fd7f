// The weapon loadout: setting a weapon up (the others off, its trigger on with the level's
// interval, its model on the hand's holder, the gun's model by the bought damage level), what a
// set-up that cannot be done leaves, the HUD weapon buttons and the start-up's choice, and the
// chopping axe.

#include "game/core/profile/PlayerProfile.h"
#include "game/player/weapons/WeaponHolder.h"
#include "tests/game/player/PlayerSceneFixture.h"

namespace player_tests {
namespace {

// Starts a player scene, changes the weapon through PlayerDamage or the HUD buttons, and reads
// back which weapon is active and what is switched on. A set-up touches several things together:
// the active weapon, its trigger's collider and interval, its model, its range marker and the
// chopping axe. Loadout therefore sums up all weapons in one string that can be compared before
// and after. Tests that need a single shot stop the automatic attack first and call
// ThereIsNPCInPlayerRange themselves.
class LoadoutTest : public PlayerSceneFixture {
protected:
    static bool ColliderOn(const PlayerWeapon& w) { return w.playerTrigger->collider->enabled(); }
    // A missing object counts as not shown. Only the object's own flag is read, so an inactive
    // parent makes no difference.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Looks at the direct parent only. A model hung deeper under a holder, or with no parent,
    // gives null.
    static const WeaponHolder* HolderOf(const engine::GameObject& model) {
        const engine::Transform* parent = model.transform().parent();
        return parent != nullptr ? parent->GetComponent<WeaponHolder>() : nullptr;
    }
    static void ExpectOnHolder(const engine::GameObject& model, WeaponType type) {
        const WeaponHolder* holder = HolderOf(model);
        // A failed ASSERT leaves this helper only, and the calling test goes on. It is here to
        // keep the holder from being read when it is null.
        ASSERT_NE(holder, nullptr) << model.name() << " hangs on no holder";
        EXPECT_EQ(holder->weaponTypeHolder, type);
        ExpectNear(model.transform().localPosition(), glm::vec3(0.0f), 1e-6f);
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 for a model
        // that is not turned against its holder.
        EXPECT_NEAR(std::fabs(model.transform().localRotation().w), 1.0f, 1e-6f);
    }
    // Every weapon's collider, model and range marker, as "on"/"off" per weapon type.
    static std::string Loadout(const PlayerControllerBase& p) {
        std::string out;
        for (const auto& w : p.playerDamage->playerWeapons) {
            // C is the collider, M the model and R the range marker, each replaced by a dash when
            // off. With the gun set up this gives "Submachine:CMR Shotgun:--- Sword:--- ", with a
            // space after each weapon, the last included.
            out += WeaponTypeName(w->weaponType) + ":" + (ColliderOn(*w) ? "C" : "-") + (Shown(w->weaponMesh) ? "M" : "-") +
                   (Shown(w->projectorObject) ? "R" : "-") + " ";
        }
        return out;
    }
};

TEST_F(LoadoutTest, SettingAWeaponUpSwitchesTheOthersOffAndGivesItsTriggerTheLevelsInterval) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    PlayerDamage& damage = *hero.playerDamage;
    PlayerWeapon* gun = Weapon(hero, WeaponType::Submachine);
    PlayerWeapon* shotgun = Weapon(hero, WeaponType::Shotgun);
    PlayerWeapon* sword = Weapon(hero, WeaponType::Sword);
    ASSERT_TRUE(gun && shotgun && sword);
    const PlayerLevel& level = PlayerProfile::Instance()->currentLevel;
    EXPECT_EQ(Active(hero), gun);
    EXPECT_EQ(Loadout(hero), "Submachine:CMR Shotgun:--- Sword:--- ");
    // The gun's interval is a fifth of the level's value, while the shotgun and the sword below
    // take theirs unchanged.
    EXPECT_FLOAT_EQ(gun->playerTrigger->eachX, level.gunSpeed / 5.0f);
    ExpectOnHolder(*gun->weaponMesh, WeaponType::Submachine);

    NPC* seen = AddNpc("Seen", hero.transform().position() + glm::vec3(0, 0, 2));
    // Put in by hand so that there is something to clear. No step follows before the check, so the
    // trigger cannot have found the NPC again.
    shotgun->playerTrigger->npcInTrigger.emplace_back(seen);
    damage.SwitchToChoppingAxe();
    ASSERT_TRUE(hero.playerItems->choppingAxe->activeSelf());
    damage.SetUpShotgun();
    EXPECT_EQ(Active(hero), shotgun);
    EXPECT_EQ(hero.frontTrigger.get(), shotgun->playerTrigger.get());
    EXPECT_EQ(Loadout(hero), "Submachine:--- Shotgun:CMR Sword:--- ");
    EXPECT_TRUE(shotgun->playerTrigger->npcInTrigger.empty()) << "its list starts empty";
    EXPECT_FLOAT_EQ(shotgun->playerTrigger->eachX, level.shotgunSpeed);
    EXPECT_FALSE(hero.playerItems->choppingAxe->activeSelf());
    ExpectOnHolder(*shotgun->weaponMesh, WeaponType::Shotgun);
    // The level's base damage is rounded down before the shop bonus is added: a base of 12.7
    // counts as 12.
    EXPECT_EQ(damage.damageDoneOnInteract, damage.damageBonusFromShop + std::floor(level.shotgunBaseDamage));

    // The sword's model stays where the hand holds it: it is not hung on a holder.
    engine::Transform* grip = sword->weaponMesh->transform().parent();
    damage.SetUpSword();
    EXPECT_EQ(Loadout(hero), "Submachine:--- Shotgun:--- Sword:CMR ");
    EXPECT_FLOAT_EQ(sword->playerTrigger->eachX, level.swordSpeed);
    EXPECT_EQ(sword->weaponMesh->transform().parent(), grip);
}

TEST_F(LoadoutTest, TheGunCarriesTheModelOfTheBoughtDamageLevelOrElseTheLastOne) {
    struct Case {
        const char* bought;  // the profile's "damage" attribute; null: none
        int model;           // the index in weaponUpgrades shown
    };
    // The bought level is the index of the model. There are three models, so level 7 goes past the
    // end and gets the last one, index 2.
    for (const Case c : {Case{nullptr, 0}, Case{"1", 1}, Case{"2", 2}, Case{"7", 2}}) {
        SCOPED_TRACE(c.bought ? c.bought : "none bought");
        // Without this the profile saved by the case before would be loaded and the one in
        // firstRun ignored.
        store().DeleteAll();  // a first run each time, with this profile
        SceneSetup setup;
        if (c.bought) setup.firstRun.attributes->values.push_back({"damage", c.bought, {}});
        StartPlayerScene(setup);
        PlayerController& hero = *Hero();
        const std::vector<VisualUpgrade>& models = hero.playerItems->weaponUpgrades;
        ASSERT_EQ(models.size(), 3u);
        // Each model is checked, not only the chosen one, so a model left on from another level
        // fails too.
        for (std::size_t k = 0; k < models.size(); ++k)
            EXPECT_EQ(Shown(models[k].gameObjectsToEnable[0]), static_cast<int>(k) == c.model) << k;
        engine::GameObject* model = models[c.model].gameObjectsToEnable[0].get();
        EXPECT_EQ(Active(hero)->weaponMesh.get(), model);
        ExpectOnHolder(*model, WeaponType::Submachine);
        if (!c.bought) {
            // Looking up a level that was never bought must give 0 without leaving a "damage"
            // entry in the profile.
            bool created = false;
            for (const AttributeData& a : PlayerProfile::Instance()->player.attributes->values)
                created = created || a.key == "damage";
            EXPECT_FALSE(created) << "reading the level adds no upgrade to a fresh profile";
        }
    }
}

TEST_F(LoadoutTest, WithoutGunModelsTheGunIsCarriedWithNoModelAndStillFires) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    PlayerWeapon* gun = Weapon(hero, WeaponType::Submachine);
    // Holds on to the model, because the set-up sets weaponMesh to null and the old model could
    // not be checked through the weapon any more.
    const engine::Ref<engine::GameObject> oldModel = gun->weaponMesh;
    hero.playerItems->weaponUpgrades.clear();
    LogCapture log;
    hero.playerDamage->SetUpWeaponGun();
    EXPECT_EQ(Active(hero), gun);
    EXPECT_TRUE(ColliderOn(*gun));
    EXPECT_EQ(gun->weaponMesh.get(), nullptr);
    EXPECT_FALSE(oldModel->activeSelf());
    EXPECT_EQ(log.Count("no gun model for damage level 0"), 1);

    // Stops the clock from attacking by itself, so the hit below can come only from the direct
    // call.
    hero.canInteractWithNPCs = false;
    hero.ais = true;
    NPC* target = AddNpc("Target", hero.transform().position() + glm::vec3(0, 0, 3));
    // The trigger needs these steps to list the target before the attack is asked for. The three
    // steps after the call let the shot's hit event arrive.
    Steps(2);
    hero.ThereIsNPCInPlayerRange();
    Steps(3);
    EXPECT_LT(target->health, 100.0f);
}

TEST_F(LoadoutTest, AWeaponTheControllerLacksOrOneWithoutItsRangeMarkerLeavesTheLoadoutAsItIs) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    PlayerWeapon* gun = Weapon(hero, WeaponType::Submachine);
    // Kept as a string so that the refused set-up can be compared with it as a whole: collider,
    // model and marker of each weapon.
    const std::string before = Loadout(hero);
    ASSERT_EQ(before, "Submachine:CMR Shotgun:--- Sword:--- ");
    LogCapture log;
    hero.playerDamage->SetUpWeaponByType(WeaponType::ShipCannon);  // a ship skin chosen on an island
    EXPECT_EQ(Active(hero), gun);
    EXPECT_EQ(hero.frontTrigger.get(), gun->playerTrigger.get());
    EXPECT_EQ(Loadout(hero), before);
    EXPECT_EQ(log.Count("has no ShipCannon; the loadout stays as it is"), 1);

    // The shotgun exists but is incomplete. The set-up has to find that out before it switches
    // anything off, or the hero would be left without a working gun.
    Weapon(hero, WeaponType::Shotgun)->projectorObject.reset();
    hero.playerDamage->SetUpShotgun();
    EXPECT_EQ(Active(hero), gun);
    EXPECT_EQ(Loadout(hero), "Submachine:CMR Shotgun:--- Sword:--- ");
    EXPECT_EQ(log.Count("has no range marker; the loadout stays as it is"), 1);

    // The hero still shoots.
    hero.canInteractWithNPCs = false;
    hero.ais = true;
    NPC* target = AddNpc("Target", hero.transform().position() + glm::vec3(0, 0, 3));
    Steps(2);
    hero.ThereIsNPCInPlayerRange();
    Steps(3);
    // The refusals must leave a weapon that works, not just one that looks set up.
    EXPECT_LT(target->health, 100.0f);
}

TEST_F(LoadoutTest, AfterTheStartUpTheHeroHoldsTheGunWhenTheFirstButtonIsTheGunsElseTheShotgun) {
    using W = WeaponType;
    struct Case {
        std::vector<W> buttons;
        W held;
    };
    // The third case shows that the rule is not to take the first button's weapon: with the sword
    // first the hero still gets the shotgun.
    const Case cases[] = {{{W::Submachine, W::Shotgun, W::Sword}, W::Submachine},
                          {{W::Shotgun, W::Submachine, W::Sword}, W::Shotgun},
                          {{W::Sword, W::Shotgun, W::Submachine}, W::Shotgun}};
    for (const Case& c : cases) {
        SCOPED_TRACE("first button: " + WeaponTypeName(c.buttons[0]));
        StartPlayerScene({}, c.buttons);
        PlayerController& hero = *Hero();
        EXPECT_EQ(Active(hero)->weaponType, c.held);
        // The clocks of all weapons start full, not only the held one's, so a weapon switched to
        // at once need not wait out its interval.
        for (const auto& w : hero.playerDamage->playerWeapons)
            EXPECT_GE(w->playerTrigger->elapsed, w->playerTrigger->eachX) << WeaponTypeName(w->weaponType) << "'s clock full";
        for (ActivateWeaponButton* b : hud().buttons) EXPECT_TRUE(b->b->interactable);
    }
}

TEST_F(LoadoutTest, AWeaponButtonSwitchesToItsWeaponMarksItselfAndFillsWithItsClock) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    ActivateWeaponButton* gunButton = hud().buttons[0];
    ActivateWeaponButton* shotgunButton = hud().buttons[1];
    ActivateWeaponButton* swordButton = hud().buttons[2];
    // Runs the button's click handlers directly, as a tap on it would.
    shotgunButton->b->onClick.Invoke();
    EXPECT_EQ(Active(hero)->weaponType, WeaponType::Shotgun);
    EXPECT_TRUE(shotgunButton->outlineImage->gameObject().activeSelf());
    EXPECT_FALSE(gunButton->outlineImage->gameObject().activeSelf());
    EXPECT_FALSE(swordButton->outlineImage->gameObject().activeSelf());
    ExpectNear(shotgunButton->transform().localScale(), glm::vec3(0.8f));
    ExpectNear(gunButton->transform().localScale(), glm::vec3(0.6f));
    ExpectNear(swordButton->transform().localScale(), glm::vec3(0.6f));

    // Each button shows its own weapon's clock, the active one's or not.
    InfrontOfPlayerTrigger& shotgunClock = *Weapon(hero, WeaponType::Shotgun)->playerTrigger;
    InfrontOfPlayerTrigger& swordClock = *Weapon(hero, WeaponType::Sword)->playerTrigger;
    AddNpc("Target", hero.transform().position() + glm::vec3(0, 0, 2));
    Press(1, {300, 500});  // a finger down: the clock runs without firing
    Steps(2);
    // Set after the steps, which would have moved the clocks on. The two shares differ, so a
    // button showing another weapon's clock would be noticed.
    shotgunClock.elapsed = 0.25f * shotgunClock.eachX;
    swordClock.elapsed = 0.5f * swordClock.eachX;
    // A frame of no length lets the buttons refresh their fill while the clocks stay where they
    // were put.
    world().Step(0.0);
    EXPECT_NEAR(shotgunButton->buttonImage->fillAmount, 0.25f, 1e-4f);
    EXPECT_NEAR(swordButton->buttonImage->fillAmount, 0.5f, 1e-4f);
}

TEST_F(LoadoutTest, TheAxeGoesToTheHandForAChopAndAwayAtTheNextSetUpOrAttack) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    engine::GameObject& axe = *hero.playerItems->choppingAxe;
    EXPECT_FALSE(axe.activeSelf());
    hero.playerDamage->SwitchToChoppingAxe();
    EXPECT_TRUE(axe.activeSelf());
    // Unlike the sword, the axe is moved to a holder of its own type, at the holder's position and
    // rotation.
    ExpectOnHolder(axe, WeaponType::ChoppingAxe);
    hero.playerDamage->SetUpWeaponGun();
    EXPECT_FALSE(axe.activeSelf());

    hero.playerDamage->SwitchToChoppingAxe();
    // The automatic attack is held back, so the axe stays in the hand until the call below.
    hero.canInteractWithNPCs = false;
    hero.ais = true;
    AddNpc("Target", hero.transform().position() + glm::vec3(0, 0, 2));
    Steps(2);
    hero.ThereIsNPCInPlayerRange();
    // No step since the call: the attack itself puts the axe away and brings the gun's model back.
    EXPECT_FALSE(axe.activeSelf());
    EXPECT_TRUE(Active(hero)->weaponMesh->activeSelf()) << "the gun back in the hand";
}

TEST_F(LoadoutTest, AtSeaTheButtonsSetNothingUpAndTheShipKeepsItsTemplatesInterval) {
    SceneSetup setup;
    setup.area = Area::OpenSeaWater;
    StartPlayerScene(setup);
    PlayerControllerBoat& ship = *Ship();
    ASSERT_EQ(Active(ship)->weaponType, WeaponType::ShipCannon);
    // The ship keeps the 1.2 of its template. A weapon button that set something up would have
    // replaced it with an interval from the player's level.
    EXPECT_FLOAT_EQ(ship.frontTrigger->eachX, 1.2f);
    EXPECT_TRUE(ColliderOn(*Active(ship)));
}

}  // namespace
}  // namespace player_tests
