// The four weapons' hits, each landing at its clip's hit event (headless, through the animator):
// the gun's on the nearest target with a pooled tracer from the muzzle, the shotgun's on every NPC
// within 5 units, the sword's on the choppables in reach, the cannon's 0.35 s after the shot; and
// the chop block that follows every attack away from the sea.

#include "engine/scene/ObjectPool.h"
#include "game/npc/MoveToTransform.h"
#include "game/player/control/PlayerCalls.h"
#include "game/player/weapons/PlayerWeaponGun.h"
#include "game/player/weapons/PlayerWeaponShipCannon.h"
#include "game/player/weapons/PlayerWeaponShotgun.h"
#include "tests/game/player/PlayerSceneFixture.h"

namespace player_tests {
namespace {

class WeaponsTest : public PlayerSceneFixture {
protected:
    // The player of a fresh scene, attacking only when a test asks (its own clock held off), and
    // with no finger down.
    PlayerControllerBase& Start(bool ship = false) {
        SceneSetup setup;
        if (ship) setup.area = Area::OpenSeaWater;
        StartPlayerScene(setup);
        PlayerControllerBase& player = ship ? static_cast<PlayerControllerBase&>(*Ship()) : *Hero();
        player.canInteractWithNPCs = false;
        player.ais = true;
        return player;
    }
    NPC* Ahead(const std::string& name, glm::vec3 offset) {
        return AddNpc(name, QELGameManager::Instance()->pcBase->transform().position() + offset);
    }
    float D() { return QELGameManager::Instance()->pcBase->playerDamage->GetDamagePlayerShouldDeal(); }
    // The gun's tracers that are out.
    static std::vector<MoveToTransform*> Tracers() { return engine::Object::FindObjectsOfType<MoveToTransform>(); }
};

TEST_F(WeaponsTest, TheGunsShotLandsOnTheNearestTargetAtItsHitEventWithATracerFromTheMuzzle) {
    PlayerController& hero = static_cast<PlayerController&>(Start());
    NPC* nearer = Ahead("Nearer", {1, 0, 3});
    NPC* farther = Ahead("Farther", {0, 0, 6});
    Steps(2);
    ASSERT_EQ(hero.frontTrigger->npcInTrigger.size(), 2u);
    const float damage = D();
    ASSERT_GT(damage, 0.0f);
    LogCapture log;

    hero.ThereIsNPCInPlayerRange();
    EXPECT_TRUE(hero.IsPlayingAction("Shoot"));
    const glm::vec3 muzzle = Active(hero)->weaponMesh->transform().GetChild(0)->position();
    Steps(1);  // 0.02 s of the 0.3 s clip: before its hit event at a tenth
    EXPECT_EQ(nearer->health, 100.0f);
    EXPECT_TRUE(Tracers().empty());
    Steps(1);
    EXPECT_EQ(nearer->health, 100.0f - damage);
    EXPECT_EQ(farther->health, 100.0f);
    EXPECT_EQ(log.Count("CreateFloatingText " + player::DamageText(damage)), 1);

    const std::vector<MoveToTransform*> tracers = Tracers();
    ASSERT_EQ(tracers.size(), 1u);
    // From the muzzle as the hero held it (the arm rises to aim over the shot's frames).
    EXPECT_LT(glm::length(tracers[0]->transform().position() - muzzle), 0.8f);
    EXPECT_GT(tracers[0]->transform().position().y, 0.3f) << "from the hand, not the hero's feet";
    EXPECT_EQ(tracers[0]->targetToMoveTo.get(), &nearer->transform());
    ExpectNear(tracers[0]->offset, {0, 2, 0});
    engine::ObjectPool& pool = engine::ObjectPool::Of(world());
    EXPECT_EQ(pool.FreeCount({"NpcBloodFx"}), 0) << "the blood is out";
    Steps(25);  // 0.5 s: the tracer back in the pool, the blood still out
    EXPECT_TRUE(Tracers().empty());
    EXPECT_EQ(pool.FreeCount({"PlayerGunBullet"}), 1);
    EXPECT_EQ(pool.FreeCount({"NpcBloodFx"}), 0);
    Steps(25);
    EXPECT_EQ(pool.FreeCount({"NpcBloodFx"}), 2) << "the gun's splash and the hit NPC's own, both back";
}

TEST_F(WeaponsTest, TheGunNeverAimsAgainAtATargetItFoundDeadAndShootsTheNextOne) {
    PlayerController& hero = static_cast<PlayerController&>(Start());
    auto* gun = dynamic_cast<PlayerWeaponGun*>(Active(hero));
    ASSERT_NE(gun, nullptr);
    NPC* corpse = Ahead("Corpse", {0, 0, 2});
    corpse->isAlive = false;
    corpse->health = 0.0f;
    Steps(2);
    hero.frontTrigger->npcInTrigger = {corpse};  // still listed: its death has not completed
    hero.ThereIsNPCInPlayerRange();
    Steps(3);
    ASSERT_EQ(gun->excludedGameObjects.size(), 1u);
    EXPECT_EQ(gun->excludedGameObjects[0].get(), &corpse->gameObject());
    EXPECT_TRUE(gun->enemiesGameObjects.empty());

    // Alone in front it draws no more shots; beside a living one, the living one is shot.
    Steps(30);
    const float before = corpse->health;
    hero.ThereIsNPCInPlayerRange();
    EXPECT_FALSE(hero.IsPlayingAction("Shoot"));
    Steps(3);
    EXPECT_EQ(corpse->health, before);
    EXPECT_TRUE(Tracers().empty());
    NPC* next = Ahead("Next", {0, 0, 4});
    hero.frontTrigger->npcInTrigger = {corpse, next};
    hero.ThereIsNPCInPlayerRange();
    Steps(3);
    EXPECT_EQ(next->health, 100.0f - D());
    EXPECT_EQ(corpse->health, before);
}

TEST_F(WeaponsTest, TheShotgunBlastHitsEveryNpcWithinFiveUnitsOncePerColliderWhateverTheTargets) {
    PlayerController& hero = static_cast<PlayerController&>(Start());
    hero.playerDamage->SetUpShotgun();
    ASSERT_NE(dynamic_cast<PlayerWeaponShotgun*>(Active(hero)), nullptr);
    NPC* front = Ahead("Front", {0, 0, 2});
    NPC* behind = Ahead("Behind", {0, 0, -4.5f});
    NPC* beside = Ahead("Beside", {3, 0, 0});
    beside->gameObject().AddComponent<engine::SphereCollider>()->center = {0, 1.5f, 0};  // a second collider
    NPC* outOfReach = Ahead("OutOfReach", {0, 0, 6});
    Steps(2);
    const float damage = D();
    LogCapture log;
    hero.frontTrigger->npcInTrigger = {front};
    const auto at = [](const NPC* npc) { return npc->transform().position(); };
    const glm::vec3 frontAt = at(front), behindAt = at(behind), besideAt = at(beside), outAt = at(outOfReach);
    hero.ThereIsNPCInPlayerRange();
    Steps(4);  // 0.08 s of the clip at 2.5 times its speed: its blast is at 0.1 s
    EXPECT_EQ(at(front), frontAt);
    Steps(1);
    Steps(3);  // past the 0.05 s a hit may wait, and the pushes' 0.05 s
    // Every NPC within reach pushed 0.75 away from the hero (the one with two colliders too,
    // whose two pushes overlap), the one out of reach left alone.
    ExpectNear(at(front) - frontAt, {0, 0, 0.75f}, 0.02f);
    ExpectNear(at(behind) - behindAt, {0, 0, -0.75f}, 0.02f);
    EXPECT_GE(at(beside).x - besideAt.x, 0.73f);
    EXPECT_NEAR(at(beside).z - besideAt.z, 0.0f, 0.02f);
    EXPECT_EQ(at(outOfReach), outAt);
    EXPECT_EQ(front->health, 100.0f - damage);
    EXPECT_EQ(behind->health, 100.0f - damage);
    EXPECT_EQ(beside->health, 100.0f - 2 * damage);
    EXPECT_EQ(outOfReach->health, 100.0f);
    EXPECT_EQ(log.Count("CreateFloatingText " + player::DamageText(damage)), 4);
}

// A choppable that counts its hits.
class CountingChoppable : public DamageableObject {
    ENGINE_COMPONENT(CountingChoppable, DamageableObject)
public:
    int hits = 0;
    void TakeDamage() override { ++hits; }
};

TEST_F(WeaponsTest, TheSwordsSwingStrikesEveryStandingChoppableInReachAndNoNpc) {
    PlayerController& hero = static_cast<PlayerController&>(Start());
    hero.playerDamage->SetUpSword();
    auto make = [&](const std::string& name, bool felled) {
        auto* c = world().CreateGameObject(name)->AddComponent<CountingChoppable>();
        c->isDestroyed = felled;
        hero.damageableTrigger->damageableObjects.emplace_back(c);
        return c;
    };
    CountingChoppable* tree = make("Tree", false);
    CountingChoppable* stump = make("Stump", true);
    CountingChoppable* bush = make("Bush", false);
    NPC* enemy = Ahead("Enemy", {0, 0, 1.5f});
    Steps(2);
    LogCapture log;
    hero.frontTrigger->npcInTrigger = {enemy};
    hero.ThereIsNPCInPlayerRange();
    Steps(6);  // 0.12 s: the strike comes at 0.35 of the 0.4 s swing
    EXPECT_EQ(tree->hits, 0);
    Steps(2);
    EXPECT_EQ(tree->hits, 1);
    EXPECT_EQ(bush->hits, 1);
    EXPECT_EQ(stump->hits, 0) << "a felled tree is skipped";
    EXPECT_EQ(log.Count("PlaySoundFX:SwordSwing"), 2) << "the chop sound once per object hit";
    EXPECT_EQ(log.Count("HapticsManager: Rigid"), 1);
    EXPECT_EQ(enemy->health, 100.0f);
}

TEST_F(WeaponsTest, TheCannonBallFliesToTheFirstTargetWhichTakesTheHitOnlyIfItStillExists) {
    PlayerControllerBoat& ship = static_cast<PlayerControllerBoat&>(Start(true));
    auto* cannon = dynamic_cast<PlayerWeaponShipCannon*>(Active(ship));
    ASSERT_NE(cannon, nullptr);
    NPC* first = Ahead("FirstShip", {0, 0, 6});
    NPC* second = Ahead("SecondShip", {2, 0, 10});
    Steps(2);
    ASSERT_EQ(ship.frontTrigger->npcInTrigger.size(), 2u);
    LogCapture log;
    ship.ThereIsNPCInPlayerRange();
    engine::GameObject* ball = engine::GameObject::Find("CannonBall");
    ASSERT_NE(ball, nullptr);
    Steps(15);  // 0.3 s: the ball is at the target
    ExpectNear(ball->transform().position(), first->transform().position(), 0.05f);
    Steps(2);
    EXPECT_EQ(first->health, 100.0f) << "the hit comes 0.35 s after the shot";
    Steps(1);
    EXPECT_EQ(first->health, 100.0f - D());
    EXPECT_EQ(second->health, 100.0f);
    EXPECT_EQ(log.Count("CreateFloatingText " + player::DamageText(D())), 1);
    engine::GameObject* splash = engine::GameObject::Find("ShipHitFx");
    ASSERT_NE(splash, nullptr);
    ExpectNear(splash->transform().position(), first->transform().position() + glm::vec3(0, 2, 0));
    ExpectNear(splash->transform().localScale(), glm::vec3(8.0f));
    Steps(40);
    EXPECT_EQ(engine::GameObject::Find("CannonBall"), nullptr) << "the ball is gone a second after the shot";
    Steps(60);
    ASSERT_EQ(engine::GameObject::Find("ShipHitFx"), nullptr) << "the splash has played out";

    // A target gone within the 0.35 s: no hit, no text, no splash.
    ship.frontTrigger->npcInTrigger = {second};
    ship.ThereIsNPCInPlayerRange();
    engine::Object::Destroy(&second->gameObject());
    LogCapture after;
    Steps(25);
    EXPECT_EQ(after.Count("CreateFloatingText"), 0);
    EXPECT_EQ(engine::GameObject::Find("ShipHitFx"), nullptr);
}

TEST_F(WeaponsTest, AnAttackOnAnIslandBlocksChoppingUntilNobodyInteractableStandsInFront) {
    PlayerController& hero = static_cast<PlayerController&>(Start());
    PlayerDamage& damage = *hero.playerDamage;
    ASSERT_TRUE(damage.canChopWhenSwitchingWeapon);
    NPC* enemy = Ahead("Enemy", {0, 0, 2});
    Steps(2);
    hero.ThereIsNPCInPlayerRange();
    EXPECT_FALSE(damage.canChopWhenSwitchingWeapon);
    Steps(30);  // 0.6 s, the enemy still in front
    EXPECT_FALSE(damage.canChopWhenSwitchingWeapon);
    enemy->transform().SetPosition(hero.transform().position() + glm::vec3(0, 0, -20));
    Steps(2);
    ASSERT_TRUE(hero.frontTrigger->npcInTrigger.empty());
    Steps(30);
    EXPECT_FALSE(damage.canChopWhenSwitchingWeapon) << "it waits for the next attack's check";
    LogCapture log;
    damage.AxeBool();
    Steps(24);
    EXPECT_FALSE(damage.canChopWhenSwitchingWeapon);
    Steps(2);
    EXPECT_TRUE(damage.canChopWhenSwitchingWeapon);
    EXPECT_EQ(log.Count("canChopWhenSwitchingWeapon TRUE"), 1);

    // At sea the cannon's attacks leave chopping alone.
    PlayerControllerBoat& ship = static_cast<PlayerControllerBoat&>(Start(true));
    Ahead("EnemyShip", {0, 0, 6});
    Steps(2);
    ship.ThereIsNPCInPlayerRange();
    EXPECT_TRUE(ship.playerDamage->canChopWhenSwitchingWeapon);
}

}  // namespace
}  // namespace player_tests
