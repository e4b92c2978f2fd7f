#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, phone-shaped (portrait) by default.
// Input arrives as a plain list of InputEvents; the mouse is finger 0. The window is the game's
// application on the desktop: minimised or without the focus it is paused (as a phone game is
// when the player switches away), and it reports each change as one ApplicationPaused or
// ApplicationResumed event.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "Islands";
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. On failure (no display, no GL 3.3)
    // the reason goes to the error log and the window stays closed.
    bool Open(const WindowSettings& settings = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Appends the events that arrived since the last call. Closing the window adds a Quit
    // event and sets quitRequested().
    void PollEvents(std::vector<InputEvent>& out);
    // What PollEvents does with each of SDL's events: appends what it means for the game, if
    // anything.
    void HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out);
    bool quitRequested() const { return quitRequested_; }
    // Minimised or without the focus, as of the last PollEvents.
    bool paused() const { return paused_; }

    void SwapBuffers();
    void SetSize(int width, int height);
    glm::ivec2 size() const;          // in the units input events use
    glm::ivec2 drawableSize() const;  // in pixels of the back buffer
    // Off for benchmarks. A driver that cannot turn it on is said once a run, at the info level
    // (Mesa under Xvfb has no swap control): frames then need pacing by whoever swaps.
    void SetVsync(bool on);
    // The swap waits for the display.
    bool vsync() const { return vsync_; }

    // Saves the back buffer (what the next SwapBuffers would show) as a PNG. Call after
    // drawing and before swapping.
    bool Screenshot(const std::string& path) const;

private:
    int TouchFinger(long long sdlFinger, bool pressing);
    glm::vec2 FromTop(float x, float y) const;
    void ReportPauseChange(std::vector<InputEvent>& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    bool vsync_ = false;
    // A window opens as the player's focus; SDL says when it is minimised, restored, loses or
    // regains the focus. paused_ = minimised_ || !focused_, as last reported.
    bool minimised_ = false;
    bool focused_ = true;
    bool paused_ = false;
    // SDL's finger ids of the fingers now down, by our finger number (index + 1); 0 = free slot.
    std::vector<long long> touchFingers_;
};

}  // namespace engine
