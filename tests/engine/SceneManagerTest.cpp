// Scene loads: at the end of the asking frame, asynchronous loads holding at 0.9, persistent
// objects and global settings carried over, the scene-loaded event.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::SceneManager;
using ::testing::ElementsAre;

// Asks for a scene load from its Update, once.
class SceneAsker : public engine::Behaviour {
    ENGINE_COMPONENT(SceneAsker, engine::Behaviour)
public:
    // Empty means there is nothing to ask for. The test fills it in only after the component's
    // Start has run.
    std::string scene;
    void Update() override {
        if (scene.empty()) return;
        Note("ask " + scene);
        SceneManager::LoadScene(scene);
        // Clearing the name makes this a single request; otherwise each later Update would ask
        // again. The component is still alive here because LoadScene does not replace the scene
        // during the call.
        scene.clear();
        Note("asked, active still " + SceneManager::GetActiveScene().name);
    }
};

using Scenes = WorldTest;

TEST_F(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameThatAskedForIt) {
    LoadNow("Lifecycle");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    Run(1);
    auto* asker = GameObject::Find("A")->AddComponent<SceneAsker>();
    Run(1);  // the asker's Start
    asker->scene = "Links";
    // Emptied here so that the journal holds the asking frame alone, without the entries of the
    // first load.
    Journal().clear();

    Run(1);
    std::vector<std::string> j = Journal();
    // Gives the position of the first match, or j.size() when there is none. That is why the first
    // assertion checks that the request was noted at all, and why a Start that has not run
    // compares equal to j.size().
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    ASSERT_LT(at("ask Links"), static_cast<long>(j.size()));
    EXPECT_LT(at("ask Links"), at("asked, active still Lifecycle"));
    // The rest of the frame runs on the old scene, then it goes, then the new one wakes.
    EXPECT_LT(at("asked, active still Lifecycle"), at("C/Recorder.LateUpdate"));
    EXPECT_LT(at("C/Recorder.LateUpdate"), at("C/Recorder.OnDestroy"));
    EXPECT_LT(at("C/Recorder.OnDestroy"), at("Outside/Recorder.Awake"));
    EXPECT_EQ(at("Outside/Recorder.Start"), static_cast<long>(j.size())) << "Start waits for the next frame";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Links");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 4);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(Scenes, AnAsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    LoadNow("Lifecycle");
    std::shared_ptr<engine::AsyncOperation> op = SceneManager::LoadSceneAsync("Links");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs: with activation allowed, the load would complete in the next
    // frame and never be seen holding.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Ten more frames change nothing: the hold ends by permission, not by time.
    Run(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("Ship"), nullptr) << "nothing of the new scene exists before activation";

    op->allowSceneActivation = true;
    Run(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Links");
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("Ship"), nullptr);
}

TEST_F(Scenes, AnAsynchronousLoadThatNeverHappensStillEndsWithItsError) {
    LoadNow("Lifecycle");
    LogCapture log;

    // Replaced while it holds at 0.9, by another asynchronous load.
    std::shared_ptr<engine::AsyncOperation> held = SceneManager::LoadSceneAsync("Links");
    held->allowSceneActivation = false;
    Run(1);
    ASSERT_FLOAT_EQ(held->progress(), 0.9f);
    // The request itself ends the held load, so isDone() is already true before another frame
    // runs.
    std::shared_ptr<engine::AsyncOperation> replacing = SceneManager::LoadSceneAsync("SelfDestroy");
    EXPECT_TRUE(held->isDone());
    EXPECT_NE(held->error().find("replaced by the load of scene \"SelfDestroy\""), std::string::npos)
        << held->error();
    EXPECT_TRUE(log.AnyErrorContains(held->error()));
    Run(1);
    EXPECT_TRUE(replacing->isDone());
    // isDone() is true for failed loads too, so an empty error() is what tells success apart.
    EXPECT_EQ(replacing->error(), "");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SelfDestroy");

    // Replaced in the frame it was asked for, by a plain load.
    std::shared_ptr<engine::AsyncOperation> early = SceneManager::LoadSceneAsync("Links");
    SceneManager::LoadScene("Lifecycle");
    EXPECT_TRUE(early->isDone());
    EXPECT_NE(early->error().find("replaced"), std::string::npos);
    Run(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lifecycle");

    // A scene whose file is bad.
    std::shared_ptr<engine::AsyncOperation> bad = SceneManager::LoadSceneAsync("BadJson");
    // The file is read only when the frame runs, so the failure appears after this step and not at
    // the request.
    Run(1);
    EXPECT_TRUE(bad->isDone());
    EXPECT_NE(bad->error().find("BadJson"), std::string::npos) << bad->error();
    EXPECT_TRUE(log.AnyErrorContains(bad->error()));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Lifecycle") << "the current scene stays";

    // Still waiting for activation when its world ends.
    std::shared_ptr<engine::AsyncOperation> waiting = SceneManager::LoadSceneAsync("Links");
    waiting->allowSceneActivation = false;
    Run(1);
    // The shared pointer keeps the operation alive past its world, so its error can still be read.
    // This has to be the last step, as the fixture has no world afterwards.
    world_.reset();
    EXPECT_TRUE(waiting->isDone());
    EXPECT_NE(waiting->error().find("its world ended first"), std::string::npos) << waiting->error();
}

TEST_F(Scenes, PersistentObjectsTimeScaleAndGravitySurviveALoadAndListenersHearOfIt) {
    LoadNow("Lifecycle");
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    GameObject* keeperChild = GameObject::Create("KeeperChild");
    keeperChild->transform().SetParent(&keeper->transform());
    engine::Object::DontDestroyOnLoad(keeper);
    // These references turn false once their object is destroyed, which the raw pointers could not
    // show. The child was not marked itself; it has to survive through its parent.
    engine::Ref<GameObject> keeperRef = keeper;
    engine::Ref<GameObject> childRef = keeperChild;
    engine::Time::SetTimeScale(0.25f);
    world_->SetGravity({0, -20, 0});

    std::vector<std::string> heard;
    // The callback holds heard by reference, so it must be removed before this test's locals go
    // away.
    int listener = SceneManager::AddSceneLoadedListener([&](const engine::Scene& s) {
        // Heard after the new scene's Awake.
        heard.push_back(s.name + "#" + std::to_string(s.buildIndex) + " awake=" +
                        std::to_string(JournalOf("Outside/Recorder.Awake").size()));
    });
    Journal().clear();
    LoadNow("Links");
    // Name, build index and the number of Awake entries since the journal was cleared. A listener
    // called too early would report awake=0.
    EXPECT_THAT(heard, ElementsAre("Links#4 awake=1"));
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(JournalOf("Keeper/Recorder.OnDestroy").empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(world_->gravity().y, -20.0f);

    SceneManager::RemoveSceneLoadedListener(listener);
    // A second load shows two things: the removed listener stays silent, and the keeper survives
    // more than one change of scene.
    LoadNow("Lifecycle");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(keeperRef);
}

TEST_F(Scenes, APersistentChildIsMovedToTheTopLevel) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The child sits at local x = 1 under a parent at x = 5, so its world x is 6. It must still be
    // 6 after the child is detached, which means the world position is kept and not the local one.
    parent->transform().SetPosition({5, 0, 0});
    engine::Object::DontDestroyOnLoad(child);
    EXPECT_EQ(child->transform().parent(), nullptr);
    EXPECT_NEAR(child->transform().position().x, 6.0f, 1e-5);
    engine::Ref<GameObject> childRef = child;
    engine::Ref<GameObject> parentRef = parent;
    LoadNow("Lifecycle");
    EXPECT_TRUE(childRef);
    // Only the child was marked, so its former parent goes with the old scene.
    EXPECT_FALSE(parentRef);
}

}  // namespace
}  // namespace enginetest
