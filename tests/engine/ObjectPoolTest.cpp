// The object pool: copies of a template handed out, taken back and handed out again, with the
// template's scale back on every use and delayed returns on scaled time that apply to the use
// they were asked in.

#include "engine/scene/ObjectPool.h"

#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::JournalOf;
using enginetest::WorldTest;
using testing_support::LogCapture;

const engine::TemplateRef kShell{"PooledShell"};

class ObjectPoolTest : public WorldTest {
protected:
    engine::ObjectPool& pool() { return engine::ObjectPool::Of(*world_); }
};

TEST_F(ObjectPoolTest, ATakenBackCopyIsHandedOutAgainAtTheNewPoseWithTheTemplatesScale) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    enginetest::Journal().clear();
    engine::GameObject* first = engine::ObjectPool::Spawn(kShell, {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(first->transform().localScale(), glm::vec3(2));
    EXPECT_TRUE(first->activeInHierarchy());
    const engine::Ref<engine::GameObject> kept(first);

    first->transform().SetLocalScale(glm::vec3(5));  // an effect grew it while it was out
    engine::ObjectPool::Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr) << "waiting at the top level, safe from its last parent";
    EXPECT_EQ(pool().FreeCount(kShell), 1);

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    engine::GameObject* second = engine::ObjectPool::Spawn(kShell, {-4, 0, 7}, turned);
    EXPECT_EQ(second, kept.get()) << "the same copy, not a new one";
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_EQ(second->transform().position(), glm::vec3(-4, 0, 7));
    EXPECT_NEAR(glm::dot(second->transform().rotation(), turned), 1.0f, 1e-6f);
    EXPECT_EQ(second->transform().localScale(), glm::vec3(2));
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(pool().CopyCount(kShell), 1);
    EXPECT_EQ(pool().FreeCount(kShell), 0);
    // Each use runs the copy's OnEnable; taking it back runs its OnDisable.
    EXPECT_EQ(JournalOf("Shell/Recorder.OnEnable").size(), 2u);
    EXPECT_EQ(JournalOf("Shell/Recorder.OnDisable").size(), 1u);

    // A second copy is made only while the first is out.
    engine::GameObject* third = engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(third, second);
    EXPECT_EQ(pool().CopyCount(kShell), 2);
}

TEST_F(ObjectPoolTest, ADelayedReturnFallsDueOnScaledTimeAndOnlyForTheUseItWasAskedIn) {
    engine::GameObject* shell = engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(shell, nullptr);
    engine::ObjectPool::Despawn(shell, 0.1f);
    Run(4);  // 0.08 s
    EXPECT_TRUE(shell->activeSelf());
    Run(1);  // 0.1 s: due in the fifth 0.02 s frame, as every delay of 0.1 is
    EXPECT_FALSE(shell->activeSelf());

    // Half speed: the same delay takes twice the frames.
    engine::Time::SetTimeScale(0.5f);
    ASSERT_EQ(engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0)), shell);
    engine::ObjectPool::Despawn(shell, 0.1f);
    Run(9);
    EXPECT_TRUE(shell->activeSelf());
    Run(1);
    EXPECT_FALSE(shell->activeSelf());
    engine::Time::SetTimeScale(1.0f);

    // Taken back early and handed out again: the old delay does not cut the new use short.
    ASSERT_EQ(engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0)), shell);
    engine::ObjectPool::Despawn(shell, 0.1f);
    Run(1);
    engine::ObjectPool::Despawn(shell);
    ASSERT_EQ(engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0)), shell);
    Run(10);
    EXPECT_TRUE(shell->activeSelf()) << "the first use's return is spent";
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreForgottenAndObjectsFromElsewhereAreRefused) {
    engine::GameObject* shell = engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(shell, nullptr);
    engine::ObjectPool::Despawn(shell);
    engine::Object::Destroy(shell);  // the scene it waited in ended
    Run(1);
    EXPECT_EQ(pool().FreeCount(kShell), 0);
    engine::GameObject* fresh = engine::ObjectPool::Spawn(kShell, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());

    LogCapture log;
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    engine::ObjectPool::Despawn(stranger);
    EXPECT_TRUE(stranger->activeSelf()) << "not the pool's to take";
    EXPECT_TRUE(log.AnyErrorContains("\"Stranger\" was not handed out by the pool"));
    EXPECT_EQ(engine::ObjectPool::Spawn(engine::TemplateRef{}, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(engine::ObjectPool::Spawn(engine::TemplateRef{"NoSuchTemplate"}, {0, 0, 0}, glm::quat(1, 0, 0, 0)),
              nullptr);
    EXPECT_TRUE(log.AnyErrorContains("NoSuchTemplate"));
}

}  // namespace
