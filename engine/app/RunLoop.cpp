/*
 * Carries a run from loading its scene to a RunOutcome, pulling events and time from the host and
 * pushing them into the input system and the world. Each pass polls events, then either steps the
 * world or advances the overlay, then lets the host finish the frame. The frame count decides when
 * a stepped run is over.
 */
#include "engine/app/RunLoop.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/services/ScreenOverlay.h"

namespace engine {

RunOutcome RunFrames(World& world, RunHost& host, const RunPlan& plan, InputQueue script) {
    RunOutcome outcome;
    InputSystem input(world);  // resets Input: the screen size follows
    Input::SetScreenSize(host.screenSize());
    if (plan.scene.empty()) SceneManager::LoadScene(0);
    else SceneManager::LoadScene(plan.scene);
    world.Step(0.0);
    if (!world.activeScene().IsValid()) {
        outcome.end = RunOutcome::End::SceneRefused;
        return outcome;
    }
    input.SetScript(std::move(script));

    const bool stepped = plan.frames.has_value();
    bool applicationPaused = false;
    std::vector<InputEvent> events;
    while (!stepped || outcome.frames < *plan.frames) {
        events.clear();
        host.PollEvents(events);
        // Looked up once per frame, so the frame's window input and its choice between stepping
        // and drawing go by the same overlay.
        ScreenOverlay* overlay = ScreenOverlay::Showing();  // up: it has the input and the frame
        bool quit = false;
        for (const InputEvent& e : events) {
            switch (e.type) {
                case InputEvent::Type::Quit: quit = true; break;
                case InputEvent::Type::ApplicationPaused:
                case InputEvent::Type::ApplicationResumed: {
                    const bool paused = e.type == InputEvent::Type::ApplicationPaused;
                    // Repeated pause or resume events are dropped here, so the world hears of
                    // changes only.
                    if (paused != applicationPaused) {
                        applicationPaused = paused;
                        world.NotifyApplicationPause(paused);
                    }
                    break;
                }
                default:
                    if (overlay) overlay->HandleInput(e, host.screenSize());
                    else input.PushWindowEvent(e);
                    break;
            }
        }
        // Acted on after the whole batch, so a pause that arrived with the quit still reaches the
        // world; this frame is not counted.
        if (quit) {
            outcome.end = RunOutcome::End::Quit;
            return outcome;
        }

        const double dt = stepped ? plan.dt : std::clamp(host.ElapsedSeconds(), 0.0, kMaxFrameSeconds);
        if (overlay) {
            overlay->Advance(dt);
            host.DrawWithoutStep();
        } else {
            world.Step(dt);
        }
        // Counted before FinishFrame: with 3 frames planned, the third pass makes this 3 and the
        // host is told it is the last.
        ++outcome.frames;
        if (!host.FinishFrame(stepped && outcome.frames == *plan.frames)) {
            outcome.end = RunOutcome::End::FrameFailed;
            return outcome;
        }
    }
    outcome.end = RunOutcome::End::Finished;
    return outcome;
}

}  // namespace engine
