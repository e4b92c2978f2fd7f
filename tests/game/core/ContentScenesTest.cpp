// The shipped gameplay scenes: each sets itself up from its profile object; going from island to
// sea and back keeps one profile, and the sea places the ship by the island left.

#include "tests/game/core/GameSceneFixture.h"

#include <optional>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/WaterWaves.h"
#include "game/core/effects/LowPolyWater.h"
#include "game/core/records/StorageKeys.h"
#include "game/player/control/PlayerController.h"
#include "game/player/control/PlayerControllerBoat.h"

namespace gamecore_tests {
namespace {

// Loads the real scenes by name into the fixture's world and steps that world by hand, so scene
// changes, spawning and timed transitions happen only while a test calls Load or Run.
class ContentScenesTest : public GameSceneFixture {
protected:
    // The base set-up has to come first; the new world then gives the first scene load something
    // to step.
    void SetUp() override {
        GameSceneFixture::SetUp();
        NewWorld();
    }
    // The test steps one frame after the request before it expects the new scene to be active. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world().Step(kFrame);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
    }
    // Rounds to whole frames, so a duration that is no multiple of kFrame can be off by up to half
    // a frame.
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world().Step(kFrame);
    }
};

TEST_F(ContentScenesTest, IslandToSeaToPortKeepsOneProfileAndPlacesThePlayerByTheAreaLeft) {
    LogCapture log;
    Load("QvGame_LVL1");
    // Kept for the whole test: the same address must still be the instance after each later scene
    // load.
    PlayerProfile* profile = PlayerProfile::Instance();
    ASSERT_NE(profile, nullptr);
    QELGameManager* gm = QELGameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->activeArea, Area::Area1);
    // Time for the entry transition to finish; gm->pc is looked at only after it.
    Run(1.1);
    ASSERT_NE(gm->pc.get(), nullptr);
    EXPECT_TRUE(gm->pc->isControllable);
    const glm::vec3 hero = gm->pc->transform().position();
    EXPECT_NEAR(hero.z, 25.0f, 1e-4f);  // the transition's first-load spot
    std::optional<Player> stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playerLevel, 1);
    ASSERT_TRUE(stored->allies);
    EXPECT_EQ(stored->allies->allies.size(), 5u);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    // Changed in memory and not saved, so finding 33 after the next load proves that the live
    // object was carried over and not read again from the store.
    profile->player.playerExp = 33;  // something only the live record knows

    Load("QvGame_OpenSea");
    EXPECT_EQ(PlayerProfile::Instance(), profile) << "the later copy took over";
    // The sea scene brings a profile object of its own. Destruction takes effect at the end of a
    // frame, so the count is taken only after one more step.
    world().Step(kFrame);  // the later copy, which set the sea up, is gone by the end of a frame
    EXPECT_EQ(engine::Object::FindObjectsOfType<PlayerProfile>().size(), 1u);
    EXPECT_EQ(profile->player.playerExp, 33);
    QELGameManager* sea = QELGameManager::Instance();
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->activeArea, Area::OpenSeaWater);
    Run(0.7);
    ASSERT_NE(sea->pcBoat.get(), nullptr);
    const glm::vec3 ship = sea->pcBoat->transform().position();
    // The ship's place depends on the area just left: coming from Area1 puts it at x 40, z -60.
    EXPECT_NEAR(ship.x, 40.0f, 1e-4f);
    EXPECT_NEAR(ship.z, -60.0f, 1e-4f);
    // Being at sea does not overwrite the last visited area, which still names the island;
    // arriving at the port below does change it.
    EXPECT_EQ(StoredProfile()->lastVisitedArea, Area::Area1);
    LowPolyWater* water = engine::Object::FindObjectOfType<LowPolyWater>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->mesh(), nullptr);
    // A grid of 20 by 20 squares, two triangles each, with no vertices shared between triangles:
    // 400 x 6 = 2400.
    EXPECT_EQ(water->mesh()->vertexCount(), 20u * 20u * 6u);
    EXPECT_FLOAT_EQ(water->scaleX, 30.0f);

    Load("QvGame_Port");
    Run(0.1);
    EXPECT_EQ(PlayerProfile::Instance(), profile);
    EXPECT_EQ(StoredProfile()->lastVisitedArea, Area::Port);
    EXPECT_EQ(store().GetInt(StorageKeys::Visited(Area::Port)), 1);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// Follows the wave settings from the component through the material to what is drawn, then checks
// that the mesh itself stays flat, since the shader moves the surface. Heights computed on the CPU
// are a separate result, held in water->vertices.
TEST_F(ContentScenesTest, TheWaterIsAFlatGridDrawnWithTheWaterShaderWhichMovesItsWaves) {
    Load("QvGame_OpenSea");
    LowPolyWater* water = engine::Object::FindObjectOfType<LowPolyWater>();
    ASSERT_NE(water, nullptr);
    Run(0.1);
    const engine::Mesh* surface = water->mesh();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(water->meshName, "Water");
    // What the frame draws: the water object's renderer with its surface, in the Water shader,
    // the material carrying the component's waves and the game time.
    auto drawn = [&]() -> std::optional<engine::Material> {
        // Builds the draw list as a frame would and picks out the items that use the water's mesh,
        // compared by address. Exactly one must exist; its material is returned by value, so it
        // outlives the local list.
        engine::DrawList frame;
        engine::SceneDrawer::Collect(world(), {800, 600}, frame);
        std::optional<engine::Material> material;
        int count = 0;
        for (const engine::MeshItem& item : frame.meshes) {
            if (item.mesh != surface) continue;
            ++count;
            material = item.material;
        }
        EXPECT_EQ(count, 1);
        return material;
    };
    std::optional<engine::Material> material = drawn();
    ASSERT_TRUE(material.has_value());
    EXPECT_EQ(material->shader(), engine::ShaderKind::Water);
    EXPECT_EQ(material->color, glm::vec4(0.15f, 0.45f, 0.75f, 1.0f)) << "the sea's own colour";
    // Reads the wave settings back out of the material, which is the form in which they reach the
    // shader.
    engine::WaterWaves waves = engine::WaterWaves::Of(*material);
    EXPECT_FLOAT_EQ(waves.height, water->waveHeight);
    EXPECT_FLOAT_EQ(waves.speedX, water->noiseSpeedX);
    EXPECT_FLOAT_EQ(waves.speedZ, water->noiseSpeedZ);
    EXPECT_FLOAT_EQ(waves.noiseScale, water->noiseScale);
    EXPECT_FLOAT_EQ(waves.time, static_cast<float>(engine::Time::time()));
    // The mesh is flat, so bounds taken from its vertices would have no height. They are widened
    // by half the wave height each way, so that the raised water still lies within them.
    EXPECT_NEAR(surface->bounds.min.y, -water->waveHeight / 2, 1e-5f) << "the bounds hold the waves' whole range";
    EXPECT_NEAR(surface->bounds.max.y, water->waveHeight / 2, 1e-5f);

    // Headless frames compute nothing of the surface: the mesh stays the flat grid it was built as.
    const std::vector<glm::vec3> before = surface->positions;
    // Compared again after the run: an unchanged revision shows that the mesh was not marked as
    // altered in between, which equal positions alone could not show.
    const uint64_t revision = surface->revision();
    water->waveHeight = 2.0f;  // a change at run time reaches the material in the next frame
    Run(0.5);
    EXPECT_EQ(surface->revision(), revision);
    EXPECT_EQ(surface->positions, before);
    EXPECT_FALSE(surface->isDynamic());
    // ASSERT ends the test at the first vertex off the plane instead of reporting thousands of
    // them.
    for (const glm::vec3& p : before) ASSERT_EQ(p.y, 0.0f);
    material = drawn();
    ASSERT_TRUE(material.has_value());
    waves = engine::WaterWaves::Of(*material);
    EXPECT_FLOAT_EQ(waves.height, 2.0f);
    EXPECT_FLOAT_EQ(waves.time, static_cast<float>(engine::Time::time()));
    // The bounds follow the new height too: 2.0 / 2 = 1.0.
    EXPECT_NEAR(surface->bounds.max.y, 1.0f, 1e-5f);

    // The surface the shader draws at a given time, for code that needs its heights: within the
    // waves' range, and moving with time.
    water->MoveWaves(1.0);
    // A copy, because the next MoveWaves call writes its heights into the same vertices.
    const std::vector<glm::vec3> atOne = water->vertices;
    water->MoveWaves(1.5);
    ASSERT_EQ(atOne.size(), before.size());
    float moved = 0.0f;
    for (size_t i = 0; i < atOne.size(); ++i) {
        // The limit is half the height of 2.0 set above, with a little room for rounding. Only y
        // may move, so x has to equal the flat grid's value exactly.
        EXPECT_LE(std::abs(atOne[i].y), 1.0f + 1e-5f);
        EXPECT_EQ(atOne[i].x, before[i].x);
        moved = std::max(moved, std::abs(water->vertices[i].y - atOne[i].y));
    }
    // Looks at the largest change over all vertices, since single points may happen to have the
    // same height at both times.
    EXPECT_GT(moved, 0.1f);
    EXPECT_EQ(surface->positions, before) << "asking for the heights leaves the drawn mesh alone";
}

// Goes through the three scenes in one test; the log capture is made afresh in each round, so an
// error is reported under the scene that caused it.
TEST_F(ContentScenesTest, EverySceneNamesClipsThatExistAndStartsItsLoopingMusic) {
    for (const char* scene : {"QvGame_LVL1", "QvGame_Port", "QvGame_OpenSea"}) {
        SCOPED_TRACE(scene);
        LogCapture log;
        Load(scene);
        Run(0.2);
        FXManager* fx = FXManager::Instance();
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->audioSource.get(), nullptr);
        std::vector<std::string> named = {fx->levelMusic,  fx->cashInSound,         fx->levelUpSound, fx->keySound,
                                          fx->badgePickupSound, fx->spendCashSound, fx->lighthouseUnlockSound,
                                          fx->chopSound};
        named.insert(named.end(), fx->swordSound.begin(), fx->swordSound.end());
        // Looks each clip up by name in the library, so a misspelt or absent clip fails here with
        // its name in the message.
        for (const std::string& clip : named) EXPECT_TRUE(engine::AudioClipLibrary::Find(clip)) << clip;

        // Collects every looping source that is playing, not just the expected one, so music left
        // over from the previous scene would show up as a second entry.
        std::vector<engine::AudioSource*> loops;
        for (engine::AudioSource* source : engine::Object::FindObjectsOfType<engine::AudioSource>())
            if (source->loop && source->isPlaying()) loops.push_back(source);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0]->gameObject().name(), "MusicObject");
        EXPECT_EQ(loops[0]->clip, fx->levelMusic);
        EXPECT_FLOAT_EQ(loops[0]->volume, fx->musicVolume);  // the first-run profile has music on

        fx->PlaySoundFX(fx->RandomSwordSound(), 0.2f);
        EXPECT_NE(log.Find("PlaySoundFX:SwordSwing"), nullptr);
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    }
}

// Uses a bare world with no scene file, and an object that is given nothing but the water
// component.
TEST(LowPolyWaterTest, WithoutAMeshFilterItLogsAndBuildsNothing) {
    engine::World world;
    engine::GameObject* object = world.CreateGameObject("Puddle");
    LowPolyWater* water = object->AddComponent<LowPolyWater>();
    gamecore_tests::LogCapture log;
    world.Step(1.0 / 60.0);
    // The second frame shows that the error is logged once and not again in each frame; the
    // message must name the object so that it can be found in a scene.
    world.Step(1.0 / 60.0);
    EXPECT_EQ(water->mesh(), nullptr);
    EXPECT_TRUE(water->vertices.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Puddle"), std::string::npos);
}

}  // namespace
}  // namespace gamecore_tests
