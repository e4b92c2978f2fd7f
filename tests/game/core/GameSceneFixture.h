#pragma once
// A gameplay scene built in code for the profile, game manager and effects tests: an in-memory
// store, a set wall clock, a world whose frames drive the scheduler, the managers a scene holds,
// and the profile object last, whose creation step sets the scene up as in the game.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Services.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Scheduler.h"
#include "game/core/clock/TimeManager.h"
#include "game/core/effects/FXManager.h"
#include "game/core/effects/HapticsManager.h"
#include "game/core/effects/MusicPlayer.h"
#include "game/core/manager/LinkedArea.h"
#include "game/core/manager/OpenSeaManager.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/manager/SceneSpecifics.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/DataManager.h"
#include "game/core/records/StorageKeys.h"
#include "game/poi/GateUnlock.h"
#include "game/poi/TransitionPoi.h"
#include "game/services/PlayfabLoginManager.h"
#include "game/services/ServicesManager.h"
#include "game/ui/canvas/CanvasManager.h"
#include "game/ui/hud/XPCanvas.h"
#include "tests/game/ui/MainCanvasBuilder.h"
#include "tests/support/LogCapture.h"

namespace gamecore_tests {

using testing_support::LogCapture;

// The first-run profile a scene's profile object carries (as in the shipped scenes).
inline Player FirstRunPlayer() {
    Player p;
    p.playerLevel = 1;
    p.inventory = PlayerInventory{};
    p.attributes = PlayerAtrributes{};
    Allies allies;
    for (int n = 1; n <= 5; ++n) allies.allies.push_back({"-" + std::to_string(n), "-" + std::to_string(n), 0.0f});
    p.allies = allies;
    p.gameSettings = GameSettings{};
    return p;
}

// What a scene holds besides the profile.
struct SceneSetup {
    Area area = Area::Area1;
    Player firstRun = FirstRunPlayer();
    std::string csvFileName = "tables/PlayerLevels";
    bool services = true;       // the long-lived services facade (from the boot scene in the game)
    bool clock = false;         // a TimeManager
    bool ui = true;             // the main canvas with its XP bar
    bool transition = true;     // islands: a TransitionPoi with a first-load spot
    bool firstLoadSpot = true;  // the transition's first-load spot is set
    bool specifics = false;     // a SceneSpecifics with two red flags, and a gate
    ui_tests::MainCanvasOptions canvas;  // what the main canvas holds besides the HUD and views
    std::optional<PlayfabRemoteConfig> remote;  // the login object with useRemoteConfig and this record
    // The sea's linked areas (area, ship spot).
    std::vector<std::pair<Area, glm::vec3>> linked = {{Area::Area1, {40, 0, -60}}, {Area::Port, {-80, 0, 25}}};
};

class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr glm::vec4 kFlagRed{0.8f, 0.1f, 0.1f, 1.0f};
    static constexpr glm::vec4 kFlagBlue{0.1f, 0.2f, 0.9f, 1.0f};

    void SetUp() override {
        engine::Services::SetStore(store_.get());
        engine::Services::SetClock(&clock_);
        engine::Services::SetRandomSource(&random_);
    }

    void TearDown() override {
        world_.reset();
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    engine::PreferenceStore& store() { return *store_; }
    engine::World& world() { return *world_; }
    engine::Random& random() { return random_; }
    // The wall clock the game reads: it stands still until a test sets or advances it.
    engine::FixedWallClock& wallClock() { return clock_; }

    // Ends the current world (the long-lived objects with it), as a restart of the game does.
    void EndWorld() { world_.reset(); }

    // A fresh empty world, for a test that loads the shipped scenes (the current one ends first).
    engine::World& NewWorld() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        return *world_;
    }

    // Serves content from a copy of the game's templates, with the materials, animators and layers they
    // name, plus the given tables ("name" -> CSV text, read as "tables/<name>").
    void UseTables(const std::vector<std::pair<std::string, std::string>>& tables) {
        namespace fs = std::filesystem;
        const fs::path game = engine::Services::ContentRoot();
        root_ = fs::temp_directory_path() / ("gamecore-content-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "tables");
        for (const char* folder : {"templates", "materials", "animators"})
            fs::copy(game / folder, root_ / folder, fs::copy_options::recursive);
        for (const char* file : {"layers.json", "physics.json"}) fs::copy(game / file, root_ / file);
        for (const auto& [name, text] : tables) WriteTable(name, text);
        engine::Services::SetContentRoot(root_);
    }

    // Replaces (or adds) one table of the content UseTables serves.
    void WriteTable(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "tables" / (name + ".csv")) << text;
    }

    struct Scene {
        PlayerProfile* profile = nullptr;
        QELGameManager* gm = nullptr;
        CameraFollow* rig = nullptr;
        TransitionPoi* transition = nullptr;
        XPCanvas* xp = nullptr;
        CanvasManager* canvas = nullptr;
        ui_tests::MainCanvas main;  // the canvas's widgets
        FXManager* fx = nullptr;
        TimeManager* clock = nullptr;
        SceneSpecifics* specifics = nullptr;
        std::vector<engine::MeshRenderer*> flags;  // the specifics' red flags
        GateUnlock* gate = nullptr;
        QEL::ServicesManager* services = nullptr;
    };

    // A new world (a fresh launch: the store stays) holding the scene; the profile's creation
    // step runs at the end (set-up).
    Scene StartScene(const SceneSetup& setup = {}) {
        EndWorld();
        world_ = std::make_unique<engine::World>();
        engine::World& w = *world_;
        Scene s;
        if (setup.services && !QEL::ServicesManager::Instance())
            s.services = w.CreateGameObject("ServicesManager")->AddComponent<QEL::ServicesManager>();
        else s.services = QEL::ServicesManager::Instance();
        if (setup.remote) {
            engine::GameObject* login = Inactive("PlayfabLoginManager");
            auto* l = login->AddComponent<PlayfabLoginManager>();
            l->useRemoteConfig = true;
            l->remoteConfig = *setup.remote;
            login->SetActive(true);
        }
        engine::GameObject* rigObject = w.CreateGameObject("CameraRig");
        s.rig = rigObject->AddComponent<CameraFollow>();
        engine::GameObject* gmObject = Inactive("QELGameManager");
        s.gm = gmObject->AddComponent<QELGameManager>();
        s.gm->activeArea = setup.area;
        s.gm->playerPrefab = {"Hero"};
        s.gm->playerShipPrefab = {"Ship"};
        s.gm->cameraFollow = s.rig;
        gmObject->SetActive(true);
        if (setup.ui) {
            s.main = ui_tests::BuildMainCanvas(setup.canvas);
            s.canvas = s.main.canvas;
            s.xp = s.main.xp;
        }
        if (setup.clock) s.clock = w.CreateGameObject("GameClock")->AddComponent<TimeManager>();
        engine::GameObject* fxObject = Inactive("FXManager");
        s.fx = fxObject->AddComponent<FXManager>();
        engine::GameObject* source = w.CreateGameObject("SoundFxSource");
        source->SetActive(false);
        source->transform().SetParent(&fxObject->transform());
        s.fx->audioSource = source->AddComponent<engine::AudioSource>();
        s.fx->cashPickup = {"CashPickup"};
        fxObject->SetActive(true);
        if (setup.specifics) {
            s.specifics = w.CreateGameObject("SceneSpecifics")->AddComponent<SceneSpecifics>();
            s.specifics->blueFlagMaterial = engine::Material(engine::ShaderKind::Toon, kFlagBlue);
            for (const char* name : {"FlagNorth", "FlagSouth"}) {
                engine::GameObject* flag = w.CreateGameObject(name);
                flag->AddComponent<engine::MeshFilter>();
                auto* renderer = flag->AddComponent<engine::MeshRenderer>();
                renderer->materials.push_back(engine::Material(engine::ShaderKind::Toon, kFlagRed));
                s.specifics->redFlagsMeshRenderers.emplace_back(renderer);
                s.flags.push_back(renderer);
            }
            s.gate = w.CreateGameObject("Gate")->AddComponent<GateUnlock>();
        }
        if (setup.area == Area::OpenSeaWater) {
            engine::GameObject* seaObject = Inactive("OpenSea");
            auto* sea = seaObject->AddComponent<OpenSeaManager>();
            for (const auto& [area, spot] : setup.linked) {
                engine::GameObject* linkObject = Inactive("Linked" + AreaName(area));
                auto* link = linkObject->AddComponent<LinkedArea>();
                link->linkedArea = area;
                engine::GameObject* spotObject = w.CreateGameObject("Spot" + AreaName(area));
                spotObject->transform().SetPosition(spot);
                link->placePlayerHere = &spotObject->transform();
                linkObject->SetActive(true);
                sea->linkedAreas.emplace_back(link);
            }
            seaObject->SetActive(true);
        } else if (setup.transition) {
            engine::GameObject* t = Inactive("Transition");
            s.transition = t->AddComponent<TransitionPoi>();
            engine::GameObject* first = w.CreateGameObject("FirstLoadSpot");
            first->transform().SetPosition({3, 0, -7});
            engine::GameObject* done = w.CreateGameObject("ArrivalSpot");
            done->transform().SetPosition({-2, 0, 9});
            if (setup.firstLoadSpot) s.transition->placePlayerHereForTheFirstLoadOfScene = &first->transform();
            s.transition->placePlayerAtTransitionDoneTransform = &done->transform();
            t->SetActive(true);
        }
        engine::GameObject* profileObject = Inactive("PlayerProfile");
        PlayerProfile* created = profileObject->AddComponent<PlayerProfile>();
        created->player = setup.firstRun;
        created->csvFileName = setup.csvFileName;
        profileObject->SetActive(true);  // creation step: InitializeGame
        s.profile = PlayerProfile::Instance();
        return s;
    }

    // Frames of real time `seconds` long in steps of dt.
    void Play(double seconds, double dt = kFrame) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) world_->Step(dt);
    }

    // The stored profile, read back as the game reads it.
    std::optional<Player> StoredProfile() { return DataManager::LoadData<Player>(StorageKeys::kPlayerProfile); }

    static std::string AttributeValue(const Player& p, const std::string& key) {
        if (!p.attributes) return "(no attributes)";
        for (const AttributeData& a : p.attributes->values)
            if (a.key == key) return a.value;
        return "(missing)";
    }

private:
    engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* object = world_->CreateGameObject(name);
        object->SetActive(false);
        return object;
    }

    // First, so that every setting goes back after the world and the store are gone.
    engine::Services::Scope services_;
    engine::FixedWallClock clock_{*engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0)};
    engine::Random random_{7};
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    std::unique_ptr<engine::World> world_;
    std::filesystem::path root_;
};

}  // namespace gamecore_tests
