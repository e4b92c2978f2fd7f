#pragma once
// The game loop of every run, in a window or headless: one loop, so the clock, the scene and
// scripted input behave the same with a screen or without one.
//
// A run sets up the input system (the host's screen size), asks for the first scene, and puts
// it in place with a frame of no time: its objects wake before the first timed frame, and a
// scene that cannot be loaded ends the run there. The input script starts after that frame, so
// a command at 0 s reaches the scene's widgets in the first timed frame. Then, each frame:
//   1. the host's events: window input goes to Input, a pause or a resume of the application
//      to World::NotifyApplicationPause (once per change), a quit ends the run before the frame;
//   2. World::Step with the frame's dt: the plan's dt in a stepped run, the real time since the
//      previous frame (at most kMaxFrameSeconds) in a free-running one. Script commands fall due
//      on the world's unscaled clock, in the input phase. While a screen overlay is up (an ad
//      covering the game, ScreenOverlay::Showing) the world does not step: the overlay gets the
//      window's input and the frame's dt, and the host draws the frame without a step;
//   3. the host finishes the frame (a window saves the screenshot after the last one, swaps).
// A stepped run ends after its frames, a free-running one when the host asks to quit.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

namespace engine {

class World;

// The longest frame a free-running run steps: a stall (a dragged window, a breakpoint) becomes
// one slow frame instead of a jump.
inline constexpr double kMaxFrameSeconds = 0.1;

// Where a run's frames come from and go to: the desktop window, or nothing (HeadlessHost).
class RunHost {
public:
    virtual ~RunHost() = default;
    // The screen the run's input and UI use, in pixels.
    virtual glm::vec2 screenSize() const = 0;
    // Appends what happened since the previous call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Real seconds since the previous call (the first call: since the host was made). Only a
    // free-running run asks.
    virtual double ElapsedSeconds() = 0;
    // Draws a frame in which the world did not step (a screen overlay is up). Nothing to draw
    // by default.
    virtual void DrawWithoutStep() {}
    // After each timed frame has been stepped (and drawn); `last` marks a stepped run's final
    // frame. False when the frame could not be finished (a screenshot that was not saved).
    virtual bool FinishFrame(bool last) = 0;
};

// A run without a screen: no events, nothing to finish; the screen is a size for input and UI.
class HeadlessHost final : public RunHost {
public:
    explicit HeadlessHost(glm::vec2 screen) : screen_(screen) {}
    glm::vec2 screenSize() const override { return screen_; }
    void PollEvents(std::vector<InputEvent>&) override {}
    double ElapsedSeconds() override { return 0.0; }
    bool FinishFrame(bool) override { return true; }

private:
    glm::vec2 screen_;
};

struct RunPlan {
    std::string scene;                // empty: the boot scene (build index 0)
    std::optional<long long> frames;  // a stepped run of this many frames, >= 1; empty: free-running
    double dt = 1.0 / 60.0;           // a stepped run's seconds per frame, > 0
};

struct RunOutcome {
    enum class End {
        Finished,      // a stepped run ran all its frames
        Quit,          // the host asked to quit
        SceneRefused,  // the first scene could not be loaded: no timed frame ran
        FrameFailed,   // the host could not finish a frame
    };
    End end = End::Finished;
    long long frames = 0;  // timed frames stepped

    // The game's exit status: 0 for a run that ended as asked, 2 for a refused scene (like a bad
    // command line), 1 for a frame that failed.
    int exitStatus() const { return end == End::SceneRefused ? 2 : end == End::FrameFailed ? 1 : 0; }
};

// Runs `plan` on `world` through `host`, with the scripted input `script`. The world is the
// run's own and outlives the call; objects made in it beforehand outlast the first scene load
// only when persistent. The world is left as the last frame left it.
RunOutcome RunFrames(World& world, RunHost& host, const RunPlan& plan, InputQueue script = {});

}  // namespace engine
