// Scene files are read strictly: bad content is refused with the file and the place named, and
// nothing of it is created.

#include "EngineTestSupport.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Scheduler.h"

namespace enginetest {
namespace {

using engine::GameObject;

class ContentLinks : public engine::Behaviour {
    ENGINE_COMPONENT(ContentLinks, engine::Behaviour)
public:
    engine::Ref<GameObject> target;
    engine::Ref<Recorder> recorder;
    engine::TemplateRef spawn;
    template <class V> void Fields(V& v) {
        v("target", target);
        v("recorder", recorder);
        v("spawn", spawn);
    }
};

struct BadScene {
    const char* scene;
    const char* place;  // file and JSON path (or line) the error must name
    const char* what;
};

void PrintTo(const BadScene& c, std::ostream* os) { *os << c.scene; }

class SceneContentErrors : public WorldTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneContentErrors, AreRefusedNamingFileAndPlaceAndTheCurrentSceneStays) {
    const BadScene& c = GetParam();
    LoadNow("Lifecycle");
    const std::size_t objectsBefore = world_->objectCount();

    LogCapture log;
    engine::SceneManager::LoadScene(c.scene);
    Run(1);

    const std::string file = std::string("scenes/") + c.scene + ".json";
    bool named = false;
    for (const std::string& e : log.Errors())
        named = named || (e.find(file + ": " + c.place) != std::string::npos && e.find(c.what) != std::string::npos);
    EXPECT_TRUE(named) << "no error names " << file << ": " << c.place << " ... " << c.what << "; got:\n"
                       << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_EQ(world_->objectCount(), objectsBefore);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>(true).size(), 6u) << "the Lifecycle scene's recorders";
    EXPECT_EQ(GameObject::Find("ShouldNotExist"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneContentErrors,
    ::testing::Values(BadScene{"BadJson", "parse error at line 4", "syntax error"},
                      BadScene{"UnknownType", "/objects/1/components/1/type", "unknown component type \"NoSuchComponent\""},
                      BadScene{"UnknownField", "/objects/0/components/0/fields", "unknown field \"valeu\""},
                      BadScene{"WrongKind", "/objects/0/children/0/components/0/fields/value", "expected an integer"},
                      BadScene{"DanglingId", "/objects/0/components/0/fields/target", "no object has the id 42"},
                      BadScene{"WrongComponentRef", "/objects/0/components/0/fields/recorder", "has no component"},
                      BadScene{"UnknownLayer", "/objects/0/layer", "unknown layer \"Clouds\""},
                      BadScene{"DuplicateId", "/objects/1/id", "used twice"},
                      BadScene{"MissingTemplate", "/objects/0/components/0/fields/spawn", "no template is named"},
                      BadScene{"UnknownObjectMember", "/objects/0/transform", "unknown field \"rotaton\""}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.scene); });

using SceneContent = WorldTest;

TEST_F(SceneContent, EmptyReferencesAreValidAndIdsResolveToTheComponentOfTheFieldsType) {
    LogCapture log;
    LoadNow("Calls");
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    auto* links = engine::Object::FindObjectOfType<ContentLinks>();
    ASSERT_NE(links, nullptr);
    EXPECT_FALSE(links->target);
    EXPECT_TRUE(links->spawn.empty());
    ASSERT_TRUE(links->recorder);
    EXPECT_EQ(links->recorder->name(), "Other");
}

TEST_F(SceneContent, ALoadOfASceneMissingFromTheListOrFromDiskIsAnErrorAndChangesNothing) {
    LoadNow("Lifecycle");
    LogCapture log;
    engine::SceneManager::LoadScene("Atlantis");
    EXPECT_TRUE(log.AnyErrorContains("\"Atlantis\" cannot be loaded: it is not in the build list"));
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync(99), nullptr);
    engine::SceneManager::LoadScene("NotListedFile");
    Run(1);
    EXPECT_TRUE(log.AnyErrorContains("scene \"NotListedFile\" refused"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneContent, TheGamesOwnSceneListStartsWithTheBootSceneAndEverySceneInItLoads) {
    engine::Services::SetContentRoot(GAME_SOURCE_CONTENT_DIR);
    // Gameplay scenes read and write the player's profile as they wake.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::Services::SetStore(store.get());
    engine::World world;
    const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], "BootScene");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        LogCapture log;
        engine::SceneManager::LoadScene(static_cast<int>(i));
        world.Step(0.02);
        EXPECT_TRUE(log.Errors().empty()) << scenes[i] << ": " << ::testing::PrintToString(log.Errors());
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, scenes[i]);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, static_cast<int>(i));
    }
}

}  // namespace
}  // namespace enginetest
