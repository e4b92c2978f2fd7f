// The shipped gameplay scenes: each sets itself up from its profile object; going from island to
// sea and back keeps one profile, and the sea places the ship by the island left.

#include "tests/game/core/GameSceneFixture.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "game/core/LowPolyWater.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerControllerBoat.h"

namespace gamecore_tests {
namespace {

class ContentScenesTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world_.reset();
        GameSceneFixture::TearDown();
    }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world_->Step(kFrame);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
    }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_->Step(kFrame);
    }
    std::unique_ptr<engine::World> world_;
};

TEST_F(ContentScenesTest, IslandToSeaToPortKeepsOneProfileAndPlacesThePlayerByTheAreaLeft) {
    LogLines log;
    Load("QvGame_LVL1");
    PlayerProfile* profile = PlayerProfile::Instance();
    ASSERT_NE(profile, nullptr);
    QELGameManager* gm = QELGameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->activeArea, Area::Area1);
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
    profile->player.playerExp = 33;  // something only the live record knows

    Load("QvGame_OpenSea");
    EXPECT_EQ(PlayerProfile::Instance(), profile) << "the later copy took over";
    world_->Step(kFrame);  // the later copy, which set the sea up, is gone by the end of a frame
    EXPECT_EQ(engine::Object::FindObjectsOfType<PlayerProfile>().size(), 1u);
    EXPECT_EQ(profile->player.playerExp, 33);
    QELGameManager* sea = QELGameManager::Instance();
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->activeArea, Area::OpenSeaWater);
    Run(0.7);
    ASSERT_NE(sea->pcBoat.get(), nullptr);
    const glm::vec3 ship = sea->pcBoat->transform().position();
    EXPECT_NEAR(ship.x, 40.0f, 1e-4f);
    EXPECT_NEAR(ship.z, -60.0f, 1e-4f);
    EXPECT_EQ(StoredProfile()->lastVisitedArea, Area::Area1);
    LowPolyWater* water = engine::Object::FindObjectOfType<LowPolyWater>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->mesh(), nullptr);
    EXPECT_EQ(water->mesh()->vertexCount(), 20u * 20u * 6u);
    EXPECT_FLOAT_EQ(water->scaleX, 30.0f);

    Load("QvGame_Port");
    Run(0.1);
    EXPECT_EQ(PlayerProfile::Instance(), profile);
    EXPECT_EQ(StoredProfile()->lastVisitedArea, Area::Port);
    EXPECT_EQ(store().GetInt("Port_VISITED"), 1);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(ContentScenesTest, TheWaterSurfaceIsDrawnAndMovesWithGameTime) {
    Load("QvGame_OpenSea");
    LowPolyWater* water = engine::Object::FindObjectOfType<LowPolyWater>();
    ASSERT_NE(water, nullptr);
    Run(0.1);
    const engine::Mesh* surface = water->mesh();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isDynamic());
    EXPECT_EQ(water->meshName, "Water");
    // What the frame draws: the water object's renderer with the moving surface itself.
    engine::DrawList frame;
    engine::SceneDrawer::Collect(*world_, {800, 600}, frame);
    int drawn = 0;
    for (const engine::MeshItem& item : frame.meshes) drawn += item.mesh == surface ? 1 : 0;
    EXPECT_EQ(drawn, 1);

    const std::vector<glm::vec3> before = surface->positions;
    const uint64_t revision = surface->revision();
    Run(0.5);
    EXPECT_GT(surface->revision(), revision);
    float moved = 0.0f;
    float highest = 0.0f;
    for (size_t i = 0; i < before.size(); ++i) {
        moved = std::max(moved, std::abs(surface->positions[i].y - before[i].y));
        highest = std::max(highest, std::abs(surface->positions[i].y));
        EXPECT_EQ(surface->positions[i].x, before[i].x);
    }
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(highest, water->waveHeight * 0.5f + 1e-4f);
    EXPECT_GT(surface->bounds.size().y, 0.0f) << "the bounds follow the waves";
}

TEST_F(ContentScenesTest, EverySceneNamesClipsThatExistAndStartsItsLoopingMusic) {
    for (const char* scene : {"QvGame_LVL1", "QvGame_Port", "QvGame_OpenSea"}) {
        SCOPED_TRACE(scene);
        LogLines log;
        Load(scene);
        Run(0.2);
        FXManager* fx = FXManager::Instance();
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->audioSource.get(), nullptr);
        std::vector<std::string> named = {fx->levelMusic,  fx->cashInSound,         fx->levelUpSound, fx->keySound,
                                          fx->badgePickupSound, fx->spendCashSound, fx->lighthouseUnlockSound,
                                          fx->chopSound};
        named.insert(named.end(), fx->swordSound.begin(), fx->swordSound.end());
        for (const std::string& clip : named) EXPECT_TRUE(engine::AudioClipLibrary::Find(clip)) << clip;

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

TEST(LowPolyWaterTest, WithoutAMeshFilterItLogsAndBuildsNothing) {
    engine::World world;
    engine::GameObject* object = world.CreateGameObject("Puddle");
    LowPolyWater* water = object->AddComponent<LowPolyWater>();
    gamecore_tests::LogLines log;
    world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(water->mesh(), nullptr);
    EXPECT_TRUE(water->vertices.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Puddle"), std::string::npos);
}

}  // namespace
}  // namespace gamecore_tests
