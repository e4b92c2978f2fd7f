// The one game loop of windowed and headless runs: how a run ends, what the host's events do, and
// the first area played with a held stick, headless and (under a display) in the window.

#include "engine/app/RunLoop.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "engine/core/Services.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/desktop/WindowHost.h"
#include "engine/ui/Joystick.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

using engine::InputEvent;
using engine::RunOutcome;

// A host that hands out chosen events before chosen frames and answers for the real clock.
class ScriptedHost final : public engine::RunHost {
public:
    std::map<int, std::vector<InputEvent::Type>> eventsAtPoll;  // by poll, 1-based: poll n comes before timed frame n
    double elapsed = 0.02;       // what ElapsedSeconds answers
    int failFrame = 0;           // FinishFrame of this frame (1-based) fails; 0: none does
    std::vector<bool> finished;  // the `last` flag of each FinishFrame
    glm::vec2 screenSeen{0.0f};  // Input's screen size at the first poll

    glm::vec2 screenSize() const override { return {320.0f, 480.0f}; }
    void PollEvents(std::vector<InputEvent>& out) override {
        if (++polls_ == 1) screenSeen = engine::Input::screenSize();
        for (InputEvent::Type type : eventsAtPoll[polls_]) {
            InputEvent e;
            e.type = type;
            out.push_back(e);
        }
    }
    double ElapsedSeconds() override { return elapsed; }
    bool FinishFrame(bool last) override {
        finished.push_back(last);
        return static_cast<int>(finished.size()) != failFrame;
    }

private:
    int polls_ = 0;
};

class RunLoopOnFixtures : public ::testing::Test {
protected:
    RunLoopOnFixtures() {
        engine::Services::SetContentRoot(std::filesystem::path(TEST_FIXTURES_DIR) / "engine" / "content");
    }
    ~RunLoopOnFixtures() override { engine::Input::Reset(); }
    const engine::Services::Scope services_;
};

TEST_F(RunLoopOnFixtures, ARunEndsAsItsPlanAndItsHostSay) {
    using End = RunOutcome::End;
    const struct Case {
        const char* label;
        const char* scene;
        std::optional<long long> frames;  // empty: free-running
        double elapsed;                   // the host's real clock per frame
        int quitAtPoll;                   // 0: never
        int failFrame;                    // 0: never
        End end;
        long long framesRun;
        double unscaledTime;
        std::vector<bool> finished;
    } cases[] = {
        {"stepped", "Lifecycle", 4, 0.0, 0, 0, End::Finished, 4, 0.4, {false, false, false, true}},
        {"stepped, closed early", "Lifecycle", 10, 0.0, 3, 0, End::Quit, 2, 0.2, {false, false}},
        {"free-running", "Lifecycle", std::nullopt, 0.03, 4, 0, End::Quit, 3, 0.09, {false, false, false}},
        {"free-running after a stall", "Lifecycle", std::nullopt, 5.0, 3, 0, End::Quit, 2, 0.2, {false, false}},
        {"a frame that fails", "Lifecycle", 5, 0.0, 0, 2, End::FrameFailed, 2, 0.2, {false, false}},
        {"a refused scene", "BadJson", 5, 0.0, 0, 0, End::SceneRefused, 0, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World world;
        ScriptedHost host;
        host.elapsed = c.elapsed;
        host.failFrame = c.failFrame;
        if (c.quitAtPoll > 0) host.eventsAtPoll[c.quitAtPoll] = {InputEvent::Type::Quit};
        engine::RunPlan plan;
        plan.scene = c.scene;
        plan.frames = c.frames;
        plan.dt = 0.1;
        const RunOutcome outcome = engine::RunFrames(world, host, plan);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.frames, c.framesRun);
        EXPECT_NEAR(world.time().unscaledTime, c.unscaledTime, 1e-9);
        EXPECT_EQ(host.finished, c.finished);
        EXPECT_EQ(outcome.exitStatus(), c.end == End::SceneRefused ? 2 : c.end == End::FrameFailed ? 1 : 0);
        if (c.end != End::SceneRefused) {
            EXPECT_EQ(world.activeScene().name, c.scene);
            EXPECT_EQ(host.screenSeen, glm::vec2(320.0f, 480.0f)) << "input and UI use the host's screen";
        }
    }
}

// Hears the application pausing and resuming, with the world's frame at the time.
class PauseListener : public engine::Behaviour {
    ENGINE_COMPONENT(PauseListener, engine::Behaviour)
public:
    template <class V> void Fields(V&) {}
    void OnApplicationPause(bool paused) override { heard.emplace_back(paused, engine::Time::frameCount()); }
    std::vector<std::pair<bool, std::uint64_t>> heard;
};

class FirstAreaRun : public gamecore_tests::GameSceneFixture {
protected:
    void TearDown() override {
        engine::Input::Reset();
        GameSceneFixture::TearDown();
    }

    // A fresh launch: its own store and the same seed (each run has its own world, so no tweens are
    // left from a previous one).
    void FreshLaunch() {
        launchStore_ = engine::PreferenceStore::InMemory();
        engine::Services::SetStore(launchStore_.get());
        random().SetSeed(7);
    }

    static engine::RunPlan FirstArea(long long frames) {
        engine::RunPlan plan;
        plan.scene = "QvGame_LVL1";
        plan.frames = frames;
        plan.dt = kFrame;
        return plan;
    }

    std::unique_ptr<engine::PreferenceStore> launchStore_;
};

TEST_F(FirstAreaRun, LeavingTheWindowAndComingBackReachTheGameOncePerChange) {
    FreshLaunch();
    gamecore_tests::LogCapture log;
    engine::World world;
    engine::GameObject* listenerObject = world.CreateGameObject("PauseListener");
    PauseListener* listener = listenerObject->AddComponent<PauseListener>();
    world.DontDestroyOnLoad(listenerObject);

    ScriptedHost host;
    host.eventsAtPoll[3] = {InputEvent::Type::ApplicationPaused};
    host.eventsAtPoll[4] = {InputEvent::Type::ApplicationPaused};  // already paused: nothing new
    host.eventsAtPoll[6] = {InputEvent::Type::ApplicationResumed, InputEvent::Type::ApplicationResumed};
    host.eventsAtPoll[8] = {InputEvent::Type::ApplicationPaused};
    const RunOutcome outcome = engine::RunFrames(world, host, FirstArea(10));
    ASSERT_EQ(outcome.end, RunOutcome::End::Finished);

    // The world's frame 1 put the scene in place: poll n comes after n world frames.
    using Heard = std::vector<std::pair<bool, std::uint64_t>>;
    EXPECT_EQ(listener->heard, (Heard{{true, 3}, {false, 6}, {true, 8}}));
    EXPECT_EQ(log.Count("Application ending after"), 3) << "the game manager hears each change";
}

// The HUD joystick as a run left it.
struct HudStick {
    glm::vec2 direction{0.0f};
    glm::vec2 knob{0.0f};  // the handle's offset from rest
    int finger = -1;
};

HudStick ReadHudStick() {
    HudStick seen;
    const CanvasManager* canvas = CanvasManager::Instance();
    const engine::Joystick* stick = canvas != nullptr ? canvas->joyStick.get() : nullptr;
    if (stick == nullptr) {
        ADD_FAILURE() << "no HUD joystick";
        return seen;
    }
    seen.direction = stick->Direction();
    seen.finger = stick->finger();
    if (const engine::RectTransform* knob = stick->handle.get()) seen.knob = knob->anchoredPosition;
    return seen;
}

// Held from the first moment, then turned: the HUD's stick follows the script.
constexpr const char* kStickScript = "0 stick 0.6 0.8\n1 stick -1 0\n";

engine::InputQueue StickScript() {
    engine::InputScript script = engine::InputScript::Parse(kStickScript, "stick.txt");
    EXPECT_TRUE(script.ok());
    return engine::InputQueue(script.commands);
}

TEST_F(FirstAreaRun, AHeldStickMovesTheHudJoystickInAHeadlessRun) {
    for (const long long frames : {30LL, 90LL}) {  // before and after the turn at 1 s
        FreshLaunch();
        engine::World world;
        engine::HeadlessHost host({540.0f, 960.0f});
        ASSERT_EQ(engine::RunFrames(world, host, FirstArea(frames), StickScript()).end, RunOutcome::End::Finished);
        const HudStick stick = ReadHudStick();
        const glm::vec2 want = frames == 30 ? glm::vec2(0.6f, 0.8f) : glm::vec2(-1.0f, 0.0f);
        EXPECT_EQ(stick.finger, engine::Input::kStickFinger) << frames;
        EXPECT_NEAR(stick.direction.x, want.x, 1e-6f) << frames;
        EXPECT_NEAR(stick.direction.y, want.y, 1e-6f) << frames;
        EXPECT_GT(glm::length(stick.knob), 1.0f) << "the knob moved off its rest";
        EXPECT_NEAR(glm::dot(glm::normalize(stick.knob), want), 1.0f, 1e-5f) << "the knob points the stick's way";
    }
}

TEST_F(FirstAreaRun, TheSameStickScriptDrivesTheWindowRunExactlyAsTheHeadlessOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests run under xvfb-run (scripts/test does that)";
    FreshLaunch();
    HudStick headless;
    std::uint64_t headlessFrames = 0;
    {
        engine::World world;
        engine::HeadlessHost host({540.0f, 960.0f});
        ASSERT_EQ(engine::RunFrames(world, host, FirstArea(90), StickScript()).end, RunOutcome::End::Finished);
        headless = ReadHudStick();
        headlessFrames = world.time().frameCount;
    }

    FreshLaunch();
    engine::Window window;
    engine::WindowSettings settings;
    settings.vsync = false;
    ASSERT_TRUE(window.Open(settings));
    engine::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    HudStick windowed;
    std::uint64_t windowedFrames = 0;
    {
        engine::World world;
        engine::WindowHost host(window, renderer, world, {});
        ASSERT_EQ(engine::RunFrames(world, host, FirstArea(90), StickScript()).end, RunOutcome::End::Finished);
        windowed = ReadHudStick();
        windowedFrames = world.time().frameCount;
    }
    renderer.Shutdown();
    window.Close();

    EXPECT_EQ(windowedFrames, headlessFrames);
    EXPECT_EQ(windowed.finger, headless.finger);
    EXPECT_EQ(windowed.direction, headless.direction);
    EXPECT_EQ(windowed.knob, headless.knob);
    EXPECT_EQ(headless.direction, glm::vec2(-1.0f, 0.0f));
}

}  // namespace
