// The shipped minigame scenes: each loads clean with what its play needs, the chase's scripted
// swipes win it and its win button leads to the scene named on it, and the `game` executable
// played headless wins both with the scripted swipes (the report says so) and, left alone, loses
// each and reloads it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/minigames/AiCar.h"
#include "game/minigames/CarsController.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/MinigamePickup.h"
#include "game/minigames/PoliceCar.h"
#include "game/minigames/PoliceCarMinigame1.h"
#include "tests/game/core/GameSceneFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace minigame_tests {
namespace {

namespace fs = std::filesystem;
using gamecore_tests::LogCapture;
using testing_support::ReadFile;

// The in-process tests and the runs of the executable both take their swipe scripts from this
// folder, so a changed script affects both.
const fs::path kInput = fs::path(TEST_FIXTURES_DIR) / "minigames" / "input";

// Plays the shipped scenes inside the test process, with no window or executable. The engine's
// services and input are reached through static calls, so the fixture points them at its own store
// and random source, then moves the world on by hand, one fixed frame at a time.
class MinigameScenes : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // The services are set before the world and the input system are built, so both start with the
    // test's settings. The screen size matters to the scripts, since a drag counts as a share of
    // the width: 81 pixels of 540 is 0.15.
    void SetUp() override {
        engine::Services::SetContentRoot(GAME_SOURCE_CONTENT_DIR);
        engine::Services::SetStore(store_.get());
        engine::Services::SetRandomSource(&random_);
        world_ = std::make_unique<engine::World>();
        input_ = std::make_unique<engine::InputSystem>(*world_);
        engine::Input::SetScreenSize({540.0f, 960.0f});
    }
    // The input system was built on a reference to the world, so it goes first. The input state is
    // static and would outlive both, hence the reset.
    void TearDown() override {
        input_.reset();
        world_.reset();
        engine::Input::Reset();
    }
    // The step of zero seconds carries out the requested load without using up play time, and only
    // then is the active scene checked. The script is set after that step. A failed ASSERT leaves
    // this helper alone, not the test that called it.
    void Load(const std::string& scene, const std::string& script = "") {
        engine::SceneManager::LoadScene(scene);
        world_->Step(0.0);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
        if (script.empty()) return;
        engine::InputScript parsed = engine::InputScript::Load((kInput / script).string());
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        input_->SetScript(engine::InputQueue(parsed.commands));
    }
    // Rounds to whole frames: 0.5 s is 30 steps and 15 s is 900. Plain truncation could drop a
    // frame when the division lands just under a whole number.
    void Seconds(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_->Step(kFrame);
    }

    engine::Services::Scope services_;  // first, so every setting goes back after the rest is gone
    engine::Random random_{1};
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::InputSystem> input_;
};

TEST_F(MinigameScenes, EachLoadsCleanWithItsManagerCarCameraTrafficAndAWayOut) {
    for (const char* scene : {"QvGame_PoliceChase", "QvGame_PoliceDodge"}) {
        SCOPED_TRACE(scene);
        // A new capture for each scene, so an error logged by the first is not reported against
        // the second.
        LogCapture log;
        Load(scene);
        Seconds(0.5);
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
        GameManager* gm = GameManager::Find("test");
        ASSERT_NE(gm, nullptr);
        const std::vector<std::string>& scenes = engine::SceneManager::BuildScenes();
        // The target is only a name held in the scene's data, so a misspelt one would otherwise go
        // unnoticed until the button is pressed.
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), gm->sceneToLoadOnWin), scenes.end())
            << "the win button leads to a real scene: " << gm->sceneToLoadOnWin;
        EXPECT_FALSE(gm->minigameStringNameKey.empty());
        ASSERT_NE(gm->onWinButton.get(), nullptr);
        for (const auto* shown : {gm->failTextGO.get(), gm->restartingTextGO.get(), gm->onWinButtonObj.get()})
            EXPECT_FALSE(shown->activeSelf());
        EXPECT_NE(FXManager::Instance(), nullptr);
        EXPECT_NE(HapticsManager::Instance(), nullptr);
        ASSERT_NE(engine::GameObject::FindWithTag("CF"), nullptr);
        EXPECT_NE(engine::GameObject::FindWithTag("End"), nullptr);
        PoliceCarBase* car = GameManager::PlayerCar();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->isInputEnabled);
        EXPECT_GT(glm::length(car->rg->velocity()), 15.0f) << "the car drives off on its own";
        std::vector<CarsController*> spawners = engine::Object::FindObjectsOfType<CarsController>();
        ASSERT_FALSE(spawners.empty());
        for (const CarsController* cc : spawners) {
            ASSERT_FALSE(cc->cars.empty());
            EXPECT_GE(cc->cars.front()->GetComponent<AiCar>()->meshes.size(), 2u) << "body variants";
        }
    }
}

TEST_F(MinigameScenes, TheChaseHasEnoughCarsForItsThiefAndTheDodgeItsHeartsAndBadges) {
    Load("QvGame_PoliceChase");
    Seconds(0.2);
    CarsController* cc = engine::Object::FindObjectOfType<CarsController>();
    // One car more than the index alone calls for: with a minimum index of 5 the list must hold at
    // least 7 cars, so that both 5 and 6 are valid.
    EXPECT_GT(static_cast<int>(cc->cars.size()), cc->thiefsCarMinIndex + 1);
    ASSERT_NE(cc->thiefCar.get(), nullptr);
    EXPECT_EQ(cc->thiefCar->tag(), "Thief");
    EXPECT_TRUE(cc->HVTCameraFollow->gameObject().activeSelf());

    // Loaded into the same world, in place of the chase. The chase's pointers above are not used
    // past this point.
    Load("QvGame_PoliceDodge");
    Seconds(0.2);
    PoliceCarMinigame1* car = engine::Object::FindObjectOfType<PoliceCarMinigame1>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->lives, 5);
    ASSERT_GE(car->livesImages.size(), 5u);
    for (const auto& heart : car->livesImages) EXPECT_EQ(heart->sprite, car->heartFilled);
    // The car holds bare sprite names, so each is turned into a path under the content folder's
    // sprites, with .png added, to prove there is a picture behind it.
    for (const std::string& sprite : {car->heartFilled, car->heartEmpty, car->heartEmptyWhite})
        EXPECT_TRUE(fs::is_regular_file(fs::path(GAME_SOURCE_CONTENT_DIR) / "sprites" / (sprite + ".png"))) << sprite;
    EXPECT_GE(engine::Object::FindObjectsOfType<MinigamePickup>().size(), 5u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<CarsController>().size(), 2u) << "one spawner a lane";
}

TEST_F(MinigameScenes, TheScriptedChaseIsWonAndItsButtonLeadsToTheSceneNamedOnIt) {
    Load("QvGame_PoliceChase", "chase-win.txt");
    GameManager* gm = GameManager::Find("test");
    // Copied before the click, because the click replaces the scene that the manager belongs to.
    const std::string next = gm->sceneToLoadOnWin;
    Seconds(15.0);
    ASSERT_TRUE(gm->_win);
    EXPECT_FALSE(gm->_lose);
    EXPECT_TRUE(gm->onWinButtonObj->activeSelf());
    // The win stores 0, so the fallback is -1: a key that was never written cannot pass for a win.
    EXPECT_EQ(store_->GetInt(gm->minigameStringNameKey, -1), 0);
    // The click only asks for the next scene; the step after it makes the change.
    gm->onWinButton->onClick.Invoke();
    world_->Step(kFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, next);
}

// ---- the executable, headless ----

class MinigameRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }

    // A headless run of `scene` with --seed 1 for `seconds`; the report, and the run's log in `log`.
    nlohmann::json Play(const std::string& scene, double seconds, const std::string& script = "") {
        // Each run gets its own data folder (data1, data2 and so on), so nothing saved by one run
        // carries over to the next and the log read back is this run's.
        const fs::path data = temp / ("data" + std::to_string(++runs_));
        std::vector<std::string> args = {"--headless", "--scene",    scene,         "--seed",
                                         "1",          "--seconds",  std::to_string(seconds),
                                         "--data-dir", data.string(), "--report",   (temp / "report.json").string()};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back((kInput / script).string());
        }
        const int code = testing_support::RunGame(args, temp / "output.txt");
        EXPECT_EQ(code, 0) << ReadFile(temp / "output.txt");
        log = ReadFile(data / "game.log");
        // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
        // Callers therefore assert is_object() before they look inside.
        return nlohmann::json::parse(ReadFile(temp / "report.json"), nullptr, false);
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // Moves on by one character after each match, so overlapping matches count too: "aa" is
        // found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    testing_support::TempFolder temp;
    std::string log;  // the last run's
    int runs_ = 0;
};

struct Minigame {
    const char* scene;
    const char* winScript;
    double wonBy;         // seconds the scripted play takes to win, and some
    double lostAt;        // a moment of the unplayed run's loss, before its reload
    double reloadedBy;    // a moment after the reload
    // Kept as JSON so that one field can hold either a number or null: the chase expects null, the
    // dodge 5.
    nlohmann::json lives;  // the report's lives when won
    int pickups;           // and the pickups
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct.
void PrintTo(const Minigame& m, std::ostream* os) { *os << m.scene; }

class Minigames : public MinigameRuns, public ::testing::WithParamInterface<Minigame> {};

TEST_P(Minigames, ScriptedSwipesWinIt) {
    const Minigame& m = GetParam();
    const nlohmann::json report = Play(m.scene, m.wonBy, m.winScript);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene"]["name"], m.scene);
    // Asserted before the lookups below, because operator[] on a const JSON object must not be
    // given a missing key.
    ASSERT_TRUE(report.contains("minigame"));
    EXPECT_EQ(report["minigame"]["won"], true);
    EXPECT_EQ(report["minigame"]["lost"], false);
    EXPECT_EQ(report["minigame"]["lives"], m.lives);
    EXPECT_EQ(report["minigame"]["pickups"], m.pickups);
    // A single load means that the win came in the first play, with no restart on the way. Any
    // other log line containing the word would break the count.
    EXPECT_EQ(Count(log, "loaded"), 1) << log;
}

// Two separate runs from the start, not one continued: the first stops between the loss and the
// reload, the second goes past the reload. For the dodge these are 9.5 s and 12 s.
TEST_P(Minigames, WithNoInputItIsLostAndReloaded) {
    const Minigame& m = GetParam();
    nlohmann::json report = Play(m.scene, m.lostAt);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["minigame"]["lost"], true);
    EXPECT_EQ(report["minigame"]["won"], false);

    report = Play(m.scene, m.reloadedBy);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene"]["name"], m.scene);
    EXPECT_EQ(report["minigame"]["lost"], false) << "a fresh play";
    EXPECT_EQ(report["minigame"]["pickups"], 0);
    // The log now belongs to the second, longer run, which must show the loss, then the restart,
    // then another load.
    const size_t lost = log.find("the play is lost");
    const size_t restarting = log.find("restarting " + std::string(m.scene));
    ASSERT_NE(lost, std::string::npos) << log;
    ASSERT_NE(restarting, std::string::npos) << log;
    EXPECT_LT(lost, restarting);
    // The search begins at the restart line, since the load at the start of the run would match as
    // well.
    EXPECT_NE(log.find("scene \"" + std::string(m.scene) + "\" loaded", restarting), std::string::npos)
        << "loaded again after the restarting";
}

// The times and counts hold for seed 1 and the present scenes and scripts, so a change to the
// traffic, speeds or restart delay may call for new ones. The scene name becomes part of the test
// name, which allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headless, Minigames,
    ::testing::Values(Minigame{"QvGame_PoliceChase", "chase-win.txt", 15.0, 34.5, 40.0, nullptr, 0},
                      Minigame{"QvGame_PoliceDodge", "dodge-win.txt", 22.0, 9.5, 12.0, 5, 7}),
    [](const ::testing::TestParamInfo<Minigame>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace minigame_tests
