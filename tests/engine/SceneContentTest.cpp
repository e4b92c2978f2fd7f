// Scene files are read strictly: bad content is refused with the file and the place named, and
// nothing of it is created.

#include <unistd.h>

#include <fstream>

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
    // The strings are the keys a scene file uses, and they end the paths expected by the cases
    // below, such as /objects/0/components/0/fields/spawn, so a rename here must be made there
    // too.
    template <class V> void Fields(V& v) {
        v("target", target);
        v("recorder", recorder);
        v("spawn", spawn);
    }
};

struct BadScene {
    // Serves as the name to load, as the file name under scenes/ and as the name of the test case,
    // so it must be unique and made of letters, digits and underscores.
    const char* scene;
    const char* place;  // file and JSON path (or line) the error must name
    const char* what;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it a failing case would be printed as the raw bytes of three pointers.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.scene; }

class SceneContentErrors : public WorldTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneContentErrors, AreRefusedNamingFileAndPlaceAndTheCurrentSceneStays) {
    const BadScene& c = GetParam();
    LoadNow("Lifecycle");
    // Counted once Lifecycle is in place, so an object left behind by the refused scene would show
    // as a difference.
    const std::size_t objectsBefore = world_->objectCount();

    LogCapture log;
    engine::SceneManager::LoadScene(c.scene);
    Run(1);

    const std::string file = std::string("scenes/") + c.scene + ".json";
    bool named = false;
    // File, place and reason must all stand in one error. For UnknownLayer that is
    // "scenes/UnknownLayer.json: /objects/0/layer" together with "unknown layer"; further errors
    // do no harm.
    for (const std::string& e : log.Errors())
        named = named || (e.find(file + ": " + c.place) != std::string::npos && e.find(c.what) != std::string::npos);
    EXPECT_TRUE(named) << "no error names " << file << ": " << c.place << " ... " << c.what << "; got:\n"
                       << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_EQ(world_->objectCount(), objectsBefore);
    // Equal totals could hide one object lost and another gained, so the recorders are counted on
    // their own.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>(true).size(), 6u) << "the Lifecycle scene's recorders";
    EXPECT_EQ(GameObject::Find("ShouldNotExist"), nullptr);
}

// Indices in the paths start at 0: /objects/1/components/1/type is the second component of the
// second object. OutOfRange uses 4294967297, which is 2^32 + 1 and would wrap to 1 if it were cut
// to 32 bits without a check. HugeNumber uses 1e400, beyond the largest double of about 1.8e308.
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
                      BadScene{"UnknownObjectMember", "/objects/0/transform", "unknown field \"rotaton\""},
                      BadScene{"HugeNumber", "parse error at line 3, column 88", "number overflow parsing '1e400'"},
                      BadScene{"OutOfRange", "/objects/0/components/0/fields/value", "4294967297 is out of range"},
                      BadScene{"LayerOutOfRange", "/objects/0/layer", "expected a layer name"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.scene); });

using SceneContent = WorldTest;

TEST_F(SceneContent, EmptyReferencesAreValidAndIdsResolveToTheComponentOfTheFieldsType) {
    LogCapture log;
    LoadNow("Calls");
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    auto* links = engine::Object::FindObjectOfType<ContentLinks>();
    ASSERT_NE(links, nullptr);
    // An empty reference stays empty without an error, unlike the id 42 in DanglingId, which names
    // an object that is not there.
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
    // The error for Atlantis is there as soon as the call returns; this one is looked for after a
    // frame, because the load is carried out at the frame's end.
    engine::SceneManager::LoadScene("NotListedFile");
    Run(1);
    EXPECT_TRUE(log.AnyErrorContains("scene \"NotListedFile\" refused"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lifecycle");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
}

// A content folder of its own, with the files a test writes into it.
class ScratchContent {
public:
    // Build this only inside a running test, since current_test_info() is null elsewhere. The
    // process id and test name keep runs side by side out of each other's folders, and remove_all
    // clears what a crashed run left under the same name.
    ScratchContent() {
        root_ = std::filesystem::temp_directory_path() /
                ("scratch-content-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        engine::Services::SetContentRoot(root_);
    }
    ~ScratchContent() { std::filesystem::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. It creates no folders: only scenes/ and templates/ exist.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / file) << text; }

private:
    // As a member it is in place before the constructor's body sets the content root, and it ends
    // only after the destructor's body has removed the folder.
    const engine::Services::Scope services_;
    std::filesystem::path root_;
};

TEST(SceneList, AListThatDoesNotParseIsAnErrorNamingTheFileAndNoSceneIsListed) {
    for (const std::string& text : {std::string(R"({"scenes": ["Boot", 1e400]})"),
                                    R"({"scenes": )" + std::string(300, '[') + std::string(300, ']') + "}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        ScratchContent content;
        content.Write("scenes/scenes.json", text);
        LogCapture log;
        engine::World world;
        EXPECT_TRUE(engine::SceneManager::BuildScenes().empty());
        EXPECT_TRUE(log.AnyErrorContains("scenes/scenes.json: parse error at line 1"))
            << ::testing::PrintToString(log.Errors());
    }
}

// {"objects": [tree]} where the tree is `levels` objects, each the only child of the one before.
engine::ordered_json ChainScene(int levels) {
    engine::ordered_json node = {{"name", "Link"}};
    // Builds from the deepest object outwards: levels = 3 starts with one Link and wraps it twice.
    // The subtree is moved each time, as a copy would walk the whole chain again on every pass.
    for (int i = 1; i < levels; ++i) {
        engine::ordered_json parent = engine::ordered_json::object();
        parent["name"] = "Link";
        parent["children"] = engine::ordered_json::array();
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    engine::ordered_json scene = engine::ordered_json::object();
    scene["objects"] = engine::ordered_json::array();
    scene["objects"].push_back(std::move(node));
    return scene;
}

TEST_F(SceneContent, ChildrenNestedPastTheLimitAreRefusedNamingTheFileAndTheDeepestAllowedPlace) {
    const int limit = engine::ContentBuilder::kMaxObjectDepth;
    std::string allowedPath = "/objects/0";
    // For a limit of 3 this gives /objects/0/children/0/children/0, the last object allowed; the
    // error is then expected at that object's children member.
    for (int i = 1; i < limit; ++i) allowedPath += "/children/0";

    engine::StagedContent staged;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::ContentBuilder::BuildScene(*world_, ChainScene(limit), "scenes/Deep.json", staged, errors))
        << ::testing::PrintToString(errors);
    EXPECT_EQ(staged.objects.size(), static_cast<std::size_t>(limit));

    // One level too many checks the boundary, and 50000 checks that a very deep chain ends in the
    // same single error. The JSON is handed over in memory, so the file parser's own limit plays
    // no part.
    for (int levels : {limit + 1, 50000}) {
        SCOPED_TRACE(levels);
        engine::StagedContent refused;
        errors.clear();
        EXPECT_FALSE(engine::ContentBuilder::BuildScene(*world_, ChainScene(levels), "scenes/Deep.json", refused, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "scenes/Deep.json: " + allowedPath + "/children: children nested deeper than " +
                                 std::to_string(limit) + " levels");
        EXPECT_TRUE(refused.objects.empty());
    }
}

TEST_F(SceneContent, ASceneFileNestedTensOfThousandsDeepIsRefusedNamingTheFile) {
    std::string deep;
    // Each pass opens an object and an array, and the loop below closes both, so the text is
    // well-formed and 20001 objects deep.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "Link", "children": [)";
    deep += R"({"name": "Link"})";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    ScratchContent content;
    content.Write("scenes/scenes.json", R"({"scenes": ["Deep"]})");
    content.Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    content.Write("templates/Deep.json", deep);
    LogCapture log;
    engine::World world;
    engine::SceneManager::LoadScene("Deep");
    world.Step(0.02);
    EXPECT_TRUE(log.AnyErrorContains("scenes/Deep.json: parse error")) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.AnyErrorContains("scene \"Deep\" refused"));
    EXPECT_EQ(engine::Object::Instantiate(engine::TemplateRef{"Deep"}), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("templates/Deep.json: parse error"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneContent, TheGamesOwnSceneListStartsWithTheBootSceneAndEverySceneInItLoads) {
    engine::Services::SetContentRoot(GAME_SOURCE_CONTENT_DIR);
    // Gameplay scenes read and write the player's profile as they wake.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    // The store stays owned by the local pointer. It is declared before the world, so it is
    // destroyed after it and is still there while the world's objects go.
    engine::Services::SetStore(store.get());
    engine::World world;
    const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], "BootScene");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // A fresh capture for each scene ties an error to the scene that caused it, although all
        // of them load one after another into the same world.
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
