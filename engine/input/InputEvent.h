#pragma once
// One raw input event, as the window reports it or a test injects it. The input system turns
// a frame's events into finger and key state.

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct InputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, WindowResized, Quit };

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
