#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, phone-shaped (portrait) by default.
// Input arrives as a plain list of InputEvents; the mouse is finger 0.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

struct SDL_Window;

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
    bool quitRequested() const { return quitRequested_; }

    void SwapBuffers();
    void SetSize(int width, int height);
    glm::ivec2 size() const;          // in the units input events use
    glm::ivec2 drawableSize() const;  // in pixels of the back buffer
    // Off for benchmarks; a driver that refuses is logged and left as it is.
    void SetVsync(bool on);

    // Saves the back buffer (what the next SwapBuffers would show) as a PNG. Call after
    // drawing and before swapping.
    bool Screenshot(const std::string& path) const;

private:
    int TouchFinger(long long sdlFinger, bool pressing);
    glm::vec2 FromTop(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    // SDL's finger ids of the fingers now down, by our finger number (index + 1); 0 = free slot.
    std::vector<long long> touchFingers_;
};

}  // namespace engine
