#pragma once
// The desktop window as the host of a run (RunFrames): the window's events, the real clock, the
// scene and its UI drawn in the world's drawing phase, and at the end of each frame the
// screenshot (after the last frame of a stepped run, when asked for) and the swap. A screen
// overlay that is up (ScreenOverlay::Showing) is drawn over the UI; in the frames the world does
// not step for it, the host draws the scene as it stands with the overlay on top. A
// free-running run on a display without vsync is paced to kPacedFrameSeconds a frame, so it does
// not spin the processor drawing frames nobody sees.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/RunLoop.h"

namespace engine {

class RenderBackend;
class Window;
struct DrawList;
class World;

struct WindowHostSettings {
    std::string screenshotPath;  // empty: no screenshot
    bool paced = false;          // a free-running run: wait out the rest of a frame when there is no vsync
};

class WindowHost final : public RunHost {
public:
    static constexpr double kPacedFrameSeconds = 1.0 / 60.0;

    // `window` must be open; it, the backend and the world outlive the host.
    WindowHost(Window& window, RenderBackend& backend, World& world, WindowHostSettings settings);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    glm::vec2 screenSize() const override;
    void PollEvents(std::vector<InputEvent>& out) override;
    double ElapsedSeconds() override;
    void DrawWithoutStep() override;
    bool FinishFrame(bool last) override;

private:
    Window& window_;
    RenderBackend& backend_;
    World& world_;
    WindowHostSettings settings_;
    int drawSystem_ = 0;
    int uiPass_ = 0;
    int overlayPass_ = 0;
    std::uint64_t lastTicks_ = 0;  // performance counter at the previous ElapsedSeconds
    std::uint64_t lastSwap_ = 0;   // performance counter after the previous swap
    std::unique_ptr<DrawList> stillFrame_;  // what DrawWithoutStep fills
};

}  // namespace engine
