#pragma once
// One raw event, as the window reports it or a test injects it. The input system turns a
// frame's input events into finger and key state; the run loop handles the others (the
// application pausing or resuming, a request to quit).

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct InputEvent {
    enum class Type {
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        WindowResized,
        // The player left the game (the window was minimised or lost the focus) or came back to
        // it. They alternate, starting with a pause: one per change.
        ApplicationPaused,
        ApplicationResumed,
        Quit,
    };

    Type type = Type::FingerMove;
    // Finger events: 0 is the mouse (the left button is the finger); touch fingers are 1, 2, …
    // in the order they touched, an id kept until that finger lifts.
    int finger = 0;
    // Finger events: pixels from the bottom-left corner of the window.
    glm::vec2 position{0.0f};
    // Key events: the key's name ("A", "Space", "Escape", "Left", "F1", …).
    std::string key;
    // WindowResized: the new size in pixels.
    glm::ivec2 size{0};
};

}  // namespace engine
