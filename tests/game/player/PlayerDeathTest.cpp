// The player's body while it lives and when it dies: the live skin's ragdoll rides along with the
// hero until the death lets it fall, and a dead player's collider is switched off.

#include "engine/scene/Layers.h"
#include "tests/game/player/PlayerSceneFixture.h"

namespace player_tests {
namespace {

using PlayerDeathTest = PlayerSceneFixture;

TEST_F(PlayerDeathTest, TheLiveSkinsRagdollRidesWithTheHeroUntilItDiesAndThenFalls) {
    StartPlayerScene();
    PlayerController& hero = *Hero();
    ASSERT_EQ(hero.ragdollRigidbodies.size(), 6u);
    const int ragdoll = engine::Layers::NameToLayer("Ragdoll");
    for (const auto& part : hero.ragdollRigidbodies) {
        SCOPED_TRACE(part->name());
        EXPECT_TRUE(part->isKinematic);
        EXPECT_FALSE(part->useGravity);
        EXPECT_EQ(part->gameObject().layer(), ragdoll);
    }
    // Two seconds of running: the torso stays on the hero's hips.
    engine::Rigidbody* torso = hero.ragdollRigidbodies[0].get();
    ASSERT_EQ(torso->name(), "Torso");
    HoldStick({0.7f, 0.7f});
    Steps(100);
    LetGoOfStick();
    Steps(1);
    EXPECT_GT(glm::length(hero.transform().position()), 5.0f) << "the hero did run";
    ExpectNear(torso->transform().position() - hero.transform().position(), {0, 0.95f, 0}, 0.1f);

    QELGameManager::Instance()->OnPlayerDied();
    EXPECT_FALSE(hero.animationPlayer->enabled());
    const int ragdolled = engine::Layers::NameToLayer("Ragdolled");
    for (const auto& part : hero.ragdollRigidbodies) {
        SCOPED_TRACE(part->name());
        EXPECT_FALSE(part->isKinematic);
        EXPECT_TRUE(part->useGravity);
        EXPECT_EQ(part->gameObject().layer(), ragdolled);
        EXPECT_EQ(part->mass, 150.0f);
    }
    const float standing = torso->transform().position().y;
    const glm::vec3 fellAt = hero.transform().position();
    Steps(25);  // before the death view pauses the world
    EXPECT_LT(torso->transform().position().y, standing - 0.5f) << "the torso falls";
    ExpectNear(hero.transform().position(), fellAt, 1e-4f);  // the hero's own body stays where it fell
}

TEST_F(PlayerDeathTest, ADeadPlayersColliderIsSwitchedOff) {
    for (bool ship : {false, true}) {
        SCOPED_TRACE(ship ? "ship" : "hero");
        SceneSetup setup;
        if (ship) setup.area = Area::OpenSeaWater;
        StartPlayerScene(setup);
        PlayerControllerBase& player = *QELGameManager::Instance()->pcBase;
        engine::Collider* body = player.GetComponent<engine::Collider>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->enabled());
        QELGameManager::Instance()->OnPlayerDied();
        EXPECT_FALSE(body->enabled()) << "enemies' sensors, bullets and triggers no longer meet it";
    }
}

}  // namespace
}  // namespace player_tests
