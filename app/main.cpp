// The `game` executable: reads the options, finds the content, opens the data folder, the log and
// the preference store, then runs the engine's frames on the asked-for scene (the boot scene by
// default) through the one run loop, in a window by default or headless, and writes the run
// report when asked.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/AppSettings.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Executable.h"
#include "engine/app/RunLoop.h"
#include "engine/assets/TextAssets.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/core/Services.h"
#include "engine/desktop/Audio.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/desktop/WindowHost.h"
#include "engine/input/InputScript.h"
#include "engine/net/LocalBackends.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalEventServices.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Random.h"
#include "engine/tween/Scheduler.h"
#include "game/core/manager/QELGameManager.h"
#include "game/core/profile/PlayerProfile.h"
#include "game/core/records/CSVReader.h"
#include "game/core/records/DataManager.h"
#include "game/minigames/GameManager.h"
#include "game/minigames/PoliceCarMinigame1.h"
#include "game/npc/NPC.h"
#include "game/player/carry/CarriedAmount.h"
#include "game/progression/ChestManager.h"

namespace {

// What the report says about a run, read from the world before it ends.
struct RunSummary {
    long long frames = 0;
    double time = 0.0;          // scaled seconds of stepped time
    double unscaledTime = 0.0;  // unscaled seconds of stepped time
    std::string scene;
    int buildIndex = -1;
    std::size_t objects = 0;
    std::optional<nlohmann::ordered_json> player;      // when the scene has a profile
    std::optional<nlohmann::ordered_json> controller;  // when the scene has a live player
    std::optional<nlohmann::ordered_json> chests;      // when the scene has a chest manager
    std::optional<nlohmann::ordered_json> enemies;     // in a gameplay scene (one with a game manager)
    std::optional<bool> areaConquered;                 // likewise
    std::optional<nlohmann::ordered_json> minigame;    // in a minigame scene: the play in progress
};

// The live counts of the wallet's currencies, read from the profile's inventory as the wallet
// reads them (64-bit; an entry that is missing or not a count reads 0) without changing it.
nlohmann::ordered_json Wallet(const Player& player) {
    nlohmann::ordered_json wallet = nlohmann::ordered_json::object();
    for (CarryableType ct : {CarryableType::Cash, CarryableType::Keys, CarryableType::Gems, CarryableType::Wood,
                             CarryableType::Food})
        wallet[InventoryKeyOf(ct)] = CarriedAmountIn(player, ct);
    return wallet;
}

// The active player as the run left it: which one, where it stands and faces (degrees about the
// vertical, 0 along +z, 90 along +x), its health, its weapon and the control lock.
std::optional<nlohmann::ordered_json> Controller() {
    const QELGameManager* gm = QELGameManager::Instance();
    const PlayerControllerBase* player = gm != nullptr ? gm->pcBase.get() : nullptr;
    if (player == nullptr) return std::nullopt;
    const glm::vec3 at = player->transform().position();
    const glm::vec3 forward = player->transform().forward();
    double yaw = glm::degrees(std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)));
    if (yaw < 0.0) yaw += 360.0;
    const PlayerHealth* health = player->playerHealth.get();
    const PlayerDamage* damage = player->playerDamage.get();
    const PlayerWeapon* weapon = damage != nullptr ? damage->activeWeapon.get() : nullptr;
    nlohmann::ordered_json c;
    c["type"] = player->pcType == PlayerControllerType::Boat ? "Boat" : "Human";
    c["position"] = {engine::FloatToJsonDouble(at.x), engine::FloatToJsonDouble(at.y), engine::FloatToJsonDouble(at.z)};
    c["rotationY"] = yaw;
    c["health"] = health != nullptr ? nlohmann::ordered_json(engine::FloatToJsonDouble(health->currentHealth))
                                    : nlohmann::ordered_json();
    c["maxHealth"] = health != nullptr ? nlohmann::ordered_json(engine::FloatToJsonDouble(health->maximumHealth))
                                       : nlohmann::ordered_json();
    c["weapon"] = weapon != nullptr ? nlohmann::ordered_json(WeaponTypeName(weapon->weaponType)) : nlohmann::ordered_json();
    c["isControllable"] = player->isControllable;
    return c;
}

RunSummary Summarize(const engine::World& world, long long frames) {
    RunSummary run;
    run.frames = frames;
    run.time = world.time().time;
    run.unscaledTime = world.time().unscaledTime;
    run.scene = world.activeScene().name;
    run.buildIndex = world.activeScene().buildIndex;
    run.objects = world.objectCount();
    if (const PlayerProfile* profile = PlayerProfile::Instance()) {
        run.player = nlohmann::ordered_json{{"level", profile->player.playerLevel},
                                            {"exp", profile->player.playerExp},
                                            {"wallet", Wallet(profile->player)}};
    }
    if (const ChestManager* chests = ChestManager::Instance()) {
        // The chests held, and the one unlocking (its inventory id) with its seconds to go.
        const PersistentChest& active = chests->activeChest;
        nlohmann::ordered_json report{{"held", chests->HeldChestCount()}, {"unlocking", nullptr}, {"secondsLeft", nullptr}};
        if (active.IsActive()) {
            report["unlocking"] = active.inventoryId;
            report["secondsLeft"] = active.timeToUnlock;
        }
        run.chests = report;
    }
    run.controller = Controller();
    if (const QELGameManager* gm = QELGameManager::Instance()) {
        int alive = 0;
        for (const NPC* npc : engine::Object::FindObjectsOfType<NPC>()) {
            if (npc->npcTeam == NpcTeam::Red && npc->canBeInteractedWith && npc->isAlive && !npc->wasKilled) ++alive;
        }
        run.enemies = nlohmann::ordered_json{{"alive", alive}, {"killed", NPC::KillsThisRun()}};
        run.areaConquered = gm->isCurrentAreaConquered || gm->alreadyPlayedAnimationForConquering;
    }
    if (const GameManager* gm = engine::Object::FindObjectOfType<GameManager>()) {
        // The dodge car's lives; the chase has none.
        const PoliceCarMinigame1* dodge = engine::Object::FindObjectOfType<PoliceCarMinigame1>();
        run.minigame = nlohmann::ordered_json{{"lost", gm->_lose},
                                              {"won", gm->_win},
                                              {"lives", dodge ? nlohmann::ordered_json(dodge->lives) : nullptr},
                                              {"pickups", gm->minigamePickupsCollected}};
    }
    return run;
}

bool InBuildList(const std::string& scene) {
    engine::World lookup;  // the scene list is read through a world
    const std::vector<std::string>& scenes = engine::SceneManager::BuildScenes();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// Sets the content root: --content when given, else the first content folder of the usual
// places (beside the executable, the install prefix, the build's). False, with one line said,
// when there is none.
bool UseContentFolder(const engine::GameOptions& options, const char* argv0) {
    namespace fs = std::filesystem;
    if (!options.contentDir.empty()) {
        if (!engine::TextAssets::IsContentFolder(options.contentDir)) {
            std::fprintf(stderr, "game: --content %s is not a content folder (it has no scenes/scenes.json)\n",
                         engine::QuoteText(options.contentDir, 4096).c_str());
            return false;
        }
        engine::Services::SetContentRoot(fs::absolute(options.contentDir));
        return true;
    }
    const fs::path executableDir = engine::ExecutableDirectory(argv0);
    if (std::optional<fs::path> found = engine::TextAssets::FindContentRoot(executableDir)) {
        engine::Services::SetContentRoot(*found);
        return true;
    }
    std::string tried;
    for (const fs::path& place : engine::TextAssets::ContentCandidates(executableDir))
        tried += (tried.empty() ? "" : ", ") + place.string();
    std::fprintf(stderr, "game: no content folder found (looked in %s); use --content DIR\n", tried.c_str());
    return false;
}

// A desktop to open a window on. SDL would otherwise fall back to drawing off screen, and a
// window nobody can see is not what a plain run asks for. SDL_VIDEODRIVER set by hand is taken
// as the user's choice.
bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

struct Run {
    int status = 0;
    RunSummary summary;
};

engine::RunPlan PlanOf(const engine::GameOptions& options) {
    engine::RunPlan plan;
    plan.scene = options.scene;
    plan.frames = options.frames();
    plan.dt = options.dt;
    return plan;
}

// Runs the world's frames through `host`; says so when the scene is refused.
Run RunWorld(engine::World& world, engine::RunHost& host, const engine::GameOptions& options,
             engine::InputQueue& script) {
    Run run;
    const engine::RunOutcome outcome = engine::RunFrames(world, host, PlanOf(options), std::move(script));
    run.status = outcome.exitStatus();
    if (outcome.end == engine::RunOutcome::End::SceneRefused) {
        const std::string scene = options.scene.empty() ? "the boot scene" : "the scene " + engine::QuoteText(options.scene);
        std::fprintf(stderr, "game: %s cannot be loaded (see the log)\n", scene.c_str());
    }
    run.summary = Summarize(world, outcome.frames);
    return run;
}

Run RunHeadless(const engine::GameOptions& options, engine::InputQueue& script) {
    engine::World world;
    engine::HeadlessHost host(glm::vec2(options.windowWidth, options.windowHeight));
    return RunWorld(world, host, options, script);
}

// Opens the window on the scene and runs frames until it is closed. With --seconds the run is
// stepped (each frame --dt, so a screenshot is the same every time) and ends after that much
// stepped time, saving the last frame to --screenshot when asked.
Run RunWindowed(const engine::GameOptions& options, engine::InputQueue& script) {
    Run run;
    if (!HaveDisplay()) {
        std::fprintf(stderr, "game: no display to open a window on; use --headless to run without one\n");
        run.status = 2;
        return run;
    }
    engine::Window window;
    engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.vsync = !options.seconds;  // a stepped run goes as fast as it can draw
    if (!window.Open(settings)) {
        std::fprintf(stderr, "game: no display to open a window on; use --headless to run without one\n");
        run.status = 2;
        return run;
    }
    engine::GlRenderer renderer;
    if (!renderer.Init()) {
        std::fprintf(stderr, "game: the renderer cannot start (see the log)\n");
        window.Close();
        run.status = 1;
        return run;
    }
    engine::Audio audio;
    if (audio.Open()) {
        audio.LoadFolder((engine::Services::ContentRoot() / "audio").string());
        engine::Services::SetAudioOut(&audio);
    }

    {
        engine::World world;
        engine::WindowHost host(window, renderer, world, {options.screenshotPath, !options.seconds});
        run = RunWorld(world, host, options, script);
    }
    engine::Services::SetAudioOut(nullptr);
    audio.Close();
    renderer.Shutdown();
    window.Close();
    return run;
}

// The settings file, the command line's switches, the device (its id beside the store, its
// connection) and the local backends.
void UseSettingsAndDevice(const engine::GameOptions& options, const engine::DataFolder& folder, bool haveFolder) {
    engine::AppSettings& settings = engine::Services::Config();
    if (haveFolder) settings.LoadFile(folder.root() / engine::AppSettings::kFileName);
    if (options.developer) settings.SetBool("developer", true);
    if (haveFolder) engine::Services::LocalAppBackend().SetEventsFile(folder.root() / "app-backend-events.jsonl");
    if (settings.GetString("localBackend") == "fail") {
        engine::Services::LocalGameBackend().SetFailing(true);
        engine::Services::LocalAppBackend().SetFailing(true);
        engine::LogWarning("game: the settings tell the local backends to refuse every call");
    }
    if (options.offline) {
        engine::Services::SetInternetReachable(false);
        engine::LogWarning("game: --offline: the device reports no internet connection");
    }
}

bool WriteReport(const std::string& path, const RunSummary& run) {
    nlohmann::ordered_json report;
    report["scene"] = {{"name", run.scene}, {"buildIndex", run.buildIndex}};
    report["frames"] = run.frames;
    report["time"] = run.time;
    report["unscaledTime"] = run.unscaledTime;
    report["objects"] = run.objects;
    if (run.player) report["player"] = *run.player;
    if (run.chests) report["chests"] = *run.chests;
    if (run.controller) report["controller"] = *run.controller;
    if (run.enemies) report["enemies"] = *run.enemies;
    if (run.areaConquered) report["areaConquered"] = *run.areaConquered;
    if (run.minigame) report["minigame"] = *run.minigame;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump() << '\n';
    out.close();
    if (!out) {
        engine::LogError(engine::Format("the run report cannot be written to {0}", {path}));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Every service this run sets is put back when main returns, after the store it set is gone.
    const engine::Services::Scope services;
    engine::CommandLineParse parsed = engine::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    engine::GameOptions options = parsed.options;
    if (options.help) {
        std::fputs(engine::CommandLineUsage().c_str(), stdout);
        return 0;
    }

    if (!UseContentFolder(options, argc > 0 ? argv[0] : nullptr)) return 2;

    if (!options.scene.empty() && !InBuildList(options.scene)) {
        std::fprintf(stderr, "game: no scene named %s in the scene list\n", engine::QuoteText(options.scene).c_str());
        return 2;
    }

    const engine::DataFolder dataFolder = engine::DataFolder::Resolve(options.dataDir);
    const bool haveDataFolder = dataFolder.Create();
    // One game per data folder for the whole run: a second game leaves the folder's files alone.
    std::optional<engine::DataFolderLock> folderLock;
    if (haveDataFolder) folderLock.emplace(dataFolder);
    if (folderLock && folderLock->state() == engine::DataFolderLock::State::TakenByAnother) {
        const std::string holder = folderLock->holder() > 0 ? " (process " + std::to_string(folderLock->holder()) + ")" : "";
        std::fprintf(stderr, "game: another game%s is running on the data folder %s\n", holder.c_str(),
                     dataFolder.root().c_str());
        return 2;
    }
    if (haveDataFolder) engine::OpenLogFile(dataFolder.LogFilePath().string());
    // Opened even when the folder is missing: it then logs and keeps this run's values in memory.
    engine::PreferenceStore prefs(dataFolder.PrefsPath().string());
    engine::Services::SetStore(&prefs);
    // The folder the cache and the device id live in; none when it cannot be made (this run's id
    // is then its own).
    if (haveDataFolder) engine::Services::SetDataFolderPath(dataFolder.root());
    UseSettingsAndDevice(options, dataFolder, haveDataFolder);
    engine::Random random(options.seed.value_or(engine::Random::kDefaultSeed));
    engine::Services::SetRandomSource(&random);

    engine::InputQueue input;
    if (!options.inputPath.empty()) {
        engine::InputScript script = engine::InputScript::Load(options.inputPath);
        if (!script.ok()) {
            std::fprintf(stderr, "game: %s\n", script.errors.front().c_str());
            engine::CloseLogFile();
            return 2;
        }
        input = engine::InputQueue(std::move(script.commands));
    }

    // The device SDKs' stand-ins: a simulated ad network on the screen (closing by itself when
    // nobody watches), the reported events in JSON-lines files of the data folder.
    engine::LocalAdSettings adSettings;
    adSettings.closesByItself = options.headless;
    engine::LocalAdNetwork ads(adSettings);
    engine::LocalGameAnalytics analytics(dataFolder.root());
    engine::LocalAttribution attribution(dataFolder.root());
    engine::LocalSocialAppEvents social(dataFolder.root());
    engine::LocalAppAnalytics appAnalytics(dataFolder.root());
    engine::Services::SetAds(&ads);
    engine::Services::SetAnalytics(&analytics);
    engine::Services::SetAttribution(&attribution);
    engine::Services::SetSocial(&social);
    engine::Services::SetAppAnalyticsSdk(&appAnalytics);
    engine::Services::SetOverlay(&ads);

    const Run run = options.headless ? RunHeadless(options, input) : RunWindowed(options, input);
    int status = run.status;
    if (status != 2 && !options.reportPath.empty() && !WriteReport(options.reportPath, run.summary)) status = 1;

    engine::CloseLogFile();
    return status;
}
