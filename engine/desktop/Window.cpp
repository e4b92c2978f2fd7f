#include "engine/desktop/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/desktop/Screenshot.h"

namespace engine {

namespace {

// Keeps the GL driver that the context loaded (Mesa's *_dri.so) in memory for the rest of the
// run. Closing SDL's display would otherwise unload it, and it keeps process-wide state set
// up once (pthread_once) whose only references live in its own globals: reloading it for the
// next window repeats that work, and leak checkers report the orphaned state as leaked.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                // NOLOAD: only a reference to the already loaded object, now never unloaded.
                void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                (void)handle;
            }
            return 0;
        },
        nullptr);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // A touch should come as one finger, not also as a synthesised mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        LogError(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        LogError(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    PinGlDriver();
    SetVsync(settings.vsync);
    quitRequested_ = false;
    minimised_ = false;
    focused_ = true;
    paused_ = false;
    return true;
}

void Window::Close() {
    if (!window_) return;
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    touchFingers_.clear();
    mouseDown_ = false;
    vsync_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL down, which also closes its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

glm::vec2 Window::FromTop(float x, float y) const {
    return {x, static_cast<float>(size().y) - y};
}

int Window::TouchFinger(long long sdlFinger, bool pressing) {
    for (size_t i = 0; i < touchFingers_.size(); ++i)
        if (touchFingers_[i] == sdlFinger) return static_cast<int>(i) + 1;
    if (!pressing) return -1;
    for (size_t i = 0; i < touchFingers_.size(); ++i) {
        if (touchFingers_[i] == 0) {
            touchFingers_[i] = sdlFinger;
            return static_cast<int>(i) + 1;
        }
    }
    touchFingers_.push_back(sdlFinger);
    return static_cast<int>(touchFingers_.size());
}

void Window::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, out);
}

void Window::HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            ev.type = InputEvent::Type::Quit;
            out.push_back(ev);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = InputEvent::Type::WindowResized;
                    ev.size = {e.window.data1, e.window.data2};
                    out.push_back(ev);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quitRequested_ = true;
                    ev.type = InputEvent::Type::Quit;
                    out.push_back(ev);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                default: break;
            }
            ReportPauseChange(out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            ev.type = mouseDown_ ? InputEvent::Type::FingerDown : InputEvent::Type::FingerUp;
            ev.finger = 0;
            ev.position = FromTop(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(ev);
            break;
        case SDL_MOUSEMOTION:
            // A finger that is not down does not move; the pointer alone is not a finger.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            ev.type = InputEvent::Type::FingerMove;
            ev.finger = 0;
            ev.position = FromTop(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            int finger = TouchFinger(static_cast<long long>(e.tfinger.fingerId), down);
            if (finger < 0) break;  // motion or lift of a finger we never saw land
            glm::ivec2 s = size();
            ev.type = down ? InputEvent::Type::FingerDown
                           : e.type == SDL_FINGERUP ? InputEvent::Type::FingerUp : InputEvent::Type::FingerMove;
            ev.finger = finger;
            ev.position = FromTop(e.tfinger.x * static_cast<float>(s.x), e.tfinger.y * static_cast<float>(s.y));
            out.push_back(ev);
            if (e.type == SDL_FINGERUP) touchFingers_[static_cast<size_t>(finger - 1)] = 0;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = SDL_GetKeyName(e.key.keysym.sym);
            if (ev.key.empty()) break;
            out.push_back(ev);
            break;
        default:
            break;
    }
}

void Window::ReportPauseChange(std::vector<InputEvent>& out) {
    const bool paused = minimised_ || !focused_;
    if (paused == paused_) return;
    paused_ = paused;
    InputEvent ev;
    ev.type = paused ? InputEvent::Type::ApplicationPaused : InputEvent::Type::ApplicationResumed;
    out.push_back(ev);
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetSize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s(0);
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s(0);
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::SetVsync(bool on) {
    if (!window_) return;
    // Some drivers have no swap control at all and keep their own default (Mesa under Xvfb
    // never waits): only a refused "on" is worth a line, and one a run says it all.
    const bool set = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vsync_ = on && set;
    static bool refusalSaid = false;
    if (on && !set && !refusalSaid) {
        refusalSaid = true;
        Log(std::string("Window: no vsync on this display (") + SDL_GetError() + "); frames are paced by the game");
    }
}

bool Window::Screenshot(const std::string& path) const {
    if (!window_) {
        LogError("Window: no window to take a screenshot of (" + path + ")");
        return false;
    }
    return SaveBackBufferPng(path, drawableSize());
}

}  // namespace engine
