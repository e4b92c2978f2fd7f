/*
 * Runs one desktop window for a frame loop: it passes on the window's events, measures real time,
 * and ends each frame with an optional screenshot, the swap and a wait. The constructor hooks
 * drawing in as a world system and two UI passes, and the destructor takes all three out again.
 * DrawWithoutStep instead collects the world into a draw list of its own and sends it straight to
 * the backend.
 */
#include "engine/desktop/WindowHost.h"

#include <SDL.h>

#include "engine/desktop/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/World.h"
#include "engine/services/ScreenOverlay.h"
#include "engine/ui/UiDraw.h"

namespace engine {
namespace {

double SecondsBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowHost::WindowHost(Window& window, RenderBackend& backend, World& world, WindowHostSettings settings)
    : window_(window), backend_(backend), world_(world), settings_(std::move(settings)),
      stillFrame_(std::make_unique<DrawList>()) {
    drawSystem_ = SceneDrawer::Install(world_, backend, [this] { return window_.drawableSize(); });
    uiPass_ = SceneDrawer::AddUiPass([this](DrawList& frame, const glm::ivec2& screen) {
        AppendUiToDrawList(world_, frame, glm::vec2(screen));
    });
    overlayPass_ = SceneDrawer::AddUiPass([](DrawList& frame, const glm::ivec2& screen) {
        if (const ScreenOverlay* overlay = ScreenOverlay::Showing()) overlay->Draw(frame, glm::vec2(screen));
    });
    lastTicks_ = lastSwap_ = SDL_GetPerformanceCounter();
}

WindowHost::~WindowHost() {
    // The drawing callbacks capture this host, so they are unregistered before its members go
    // away.
    SceneDrawer::RemoveUiPass(overlayPass_);
    SceneDrawer::RemoveUiPass(uiPass_);
    world_.RemoveSystem(drawSystem_);
}

glm::vec2 WindowHost::screenSize() const { return glm::vec2(window_.drawableSize()); }

void WindowHost::PollEvents(std::vector<InputEvent>& out) { window_.PollEvents(out); }

double WindowHost::ElapsedSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = SecondsBetween(lastTicks_, now);
    lastTicks_ = now;
    return seconds;
}

void WindowHost::DrawWithoutStep() {
    const glm::ivec2 size = window_.drawableSize();
    SceneDrawer::Collect(world_, size, *stillFrame_);
    backend_.Draw(*stillFrame_, size);
}

bool WindowHost::FinishFrame(bool last) {
    bool ok = true;
    // The shot is taken before the swap, because the back buffer's contents are not dependable
    // afterwards.
    if (last && !settings_.screenshotPath.empty()) ok = window_.Screenshot(settings_.screenshotPath);
    window_.SwapBuffers();
    if (settings_.paced && !window_.vsync()) {
        const double rest = kPacedFrameSeconds - SecondsBetween(lastSwap_, SDL_GetPerformanceCounter());
        // The cast drops the fraction: after 4 ms of work about 12.67 ms remain, and the delay is
        // 12 ms.
        if (rest > 0.0) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    // Read after the wait, so the next frame's budget starts here.
    lastSwap_ = SDL_GetPerformanceCounter();
    return ok;
}

}  // namespace engine
