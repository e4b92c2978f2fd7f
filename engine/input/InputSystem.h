#pragma once
// The input phase of a world's frame: the sources queue into Input, Input::NewFrame applies
// them, the UI's event system hands presses to widgets and flags the ones over UI, and then the
// finger listeners hear this frame's events.
//
// Sources:
//   - the desktop window's events (PushWindowEvent, windowed runs): fingers, keys, resizes;
//   - an input script on the stepped clock (SetScript, headless and windowed runs): its
//     commands due by the world's unscaled time are applied in the frame they fall due.
//     `stick x y` holds the stick, `release` lets it go, `key name down|up` sets a key, and
//     `tap x y` presses finger 0 at (x, y) (pixels from the top-left corner, as in a
//     screenshot; turned into Input's bottom-left pixels with the screen size at the press) in
//     the frame it falls due and lifts it in the next frame; a tap due while another is down waits, and presses in
//     the frame after that lift (so no frame holds both a lift and a press of finger 0).
//     `press x y`, `move x y` and `lift` put touch finger 1 (kScriptFinger) down, drag it and lift
//     it, each in the frame it falls due, so a script swipes as a thumb would.
//
// One per world; constructing it resets Input.

#include <deque>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class World;

// Queues one window event into Input (a resize sets the screen size at once).
void FeedInputEvent(const InputEvent& event);

class InputSystem {
public:
    // The finger of the script's press, move and lift (a touch finger; taps use the mouse's 0).
    static constexpr int kScriptFinger = 1;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetScript(InputQueue queue);
    void PushWindowEvent(const InputEvent& event) { FeedInputEvent(event); }
    EventSystem& events() { return events_; }
    // Script commands not yet applied, taps waiting their turn included.
    std::size_t remaining() const { return script_.remaining() + pendingTaps_.size(); }

private:
    void RunFrame();

    World& world_;
    int systemId_ = 0;
    EventSystem events_;
    InputQueue script_;
    std::deque<glm::vec2> pendingTaps_;  // taps due (top-left pixels), waiting for the previous one to lift
    bool tapHeld_ = false;               // finger 0 is down for a scripted tap
};

}  // namespace engine
