#pragma once
// Something that covers the whole game for a while, as a device SDK's full-screen ad does: while
// it is up the world does not step (the run loop asks up() each frame), the player's input goes
// to it instead of the game, and the window draws it over the last picture of the scene. It
// moves on real time through Advance, which the run loop calls in the frames the world skips.
//
// The app sets the one overlay of its run (the local ad network) with Services::SetOverlay; a run
// without one always steps the world.

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

struct DrawList;

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;

    // Covering the game now.
    virtual bool up() const = 0;
    // `dt` real seconds passed while up.
    virtual void Advance(double dt) = 0;
    // A window input event that arrived while up (finger positions in pixels from the bottom-left).
    virtual void HandleInput(const InputEvent& event, glm::vec2 screen) = 0;
    // Appends what it shows on a screen of `screen` pixels to the list's UI items (on top of the
    // rest). Only called while up.
    virtual void Draw(DrawList& frame, glm::vec2 screen) const = 0;

    // Services::Overlay() when it is up, else null.
    static ScreenOverlay* Showing();
};

}  // namespace engine
