#pragma once
// What the player's hands are doing this frame: fingers, keys, the primary pointer, the
// scripted stick, and the screen size.
//
// Coordinates: screen pixels from the BOTTOM-LEFT corner of the screen, x to the right, y up
// (the window's InputEvents and the UI rects use this; the input script's `tap x y` counts
// from the top-left corner, as a screenshot does, and the input system turns it round).
//
// Sources (the window's events, the input script, tests) only queue: PressFinger, MoveFinger,
// ReleaseFinger, SetKey, SetStick. NewFrame, called once at the start of the frame's input
// phase, applies everything queued since the last call in order, so a key set before World::Step
// is seen as pressed during that frame, and pressed/released flags last exactly one frame.
//
// Fingers: 0 is the mouse (its left button); touch fingers are 1, 2, … . kStickFinger is the
// virtual finger of the scripted stick and the WASD keys (see SetStick): it presses when the
// stick is taken (a script `stick`, or the first of W, A, S, D going down) and lifts when it is
// let go (`release`, or the last of those keys going up), so code that waits for a finger press
// sees the stick like a thumb on the screen. Its presses are never over UI.
//
// "Over UI": the UI's event system decides, in the same input phase, whether each press landed
// on a widget that blocks touches (MarkPressOverUi). Finger listeners run after that, so they
// see the flag.
//
// The state is global (one player, one screen); Reset puts it back to nothing held.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct FingerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int finger = 0;
    glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
    // Down: the press landed on UI that blocks touches. Move/Up: the flag of the press that
    // started this finger.
    bool overUi = false;
};

struct Finger {
    int id = 0;
    glm::vec2 position{0.0f};       // now
    glm::vec2 startPosition{0.0f};  // where it pressed
    glm::vec2 lastPosition{0.0f};   // at the end of the previous frame (the press point on its first frame)
    bool overUi = false;            // its press landed on blocking UI
    double pressTime = 0.0;         // Input's frame clock when it pressed
};

class Input {
public:
    static constexpr int kStickFinger = 99;

    // ---- keys (names as the window gives them, "W", "Space", "Left"; case does not matter) ----
    static bool GetKey(const std::string& name);      // held
    static bool GetKeyDown(const std::string& name);  // went down this frame
    static bool GetKeyUp(const std::string& name);    // went up this frame
    static void SetKey(const std::string& name, bool down);

    // ---- fingers ----
    static void PressFinger(int finger, glm::vec2 position);
    static void MoveFinger(int finger, glm::vec2 position);
    static void ReleaseFinger(int finger);
    // This frame's finger events in the order they happened.
    static const std::vector<FingerEvent>& fingerEvents();
    // The fingers held now, by id; null when that finger is up.
    static const Finger* GetFinger(int finger);
    static std::vector<Finger> fingers();  // held now, in id order
    static int fingerCount();
    // Listeners of this frame's finger events (Down, Move, Up), called in the input phase after
    // the UI has flagged presses. A listener may add or remove listeners.
    using FingerListener = std::function<void(const FingerEvent&)>;
    static int AddFingerListener(FingerListener listener);
    static void RemoveFingerListener(int id);

    // ---- the primary pointer: the mouse while its button is down, else the lowest finger held ----
    static bool pointerDown();
    static glm::vec2 pointerPosition();  // the held pointer's, else where the last finger was
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();
    // Whether the primary pointer's press (held, or released this frame) was over UI.
    static bool pointerOverUi();

    // ---- the stick (scripted `stick x y`, or WASD) ----
    // Holds the stick at a deflection in the unit circle (longer ones are cut to length 1);
    // held at (0, 0) is a thumb resting on the stick. ReleaseStick lets go. While the script
    // holds it the keys are ignored; otherwise W/S give y = ±1 and D/A x = ±1, a diagonal cut
    // to length 1.
    static void SetStick(glm::vec2 deflection);
    static void ReleaseStick();
    static bool stickHeld();   // as applied by the last NewFrame
    static glm::vec2 stick();  // as applied by the last NewFrame; (0, 0) when not held
    // Where the virtual stick finger presses, and how far (pixels) a full deflection moves it.
    static void SetStickAnchor(glm::vec2 position, float reach);

    // ---- screen ----
    static glm::vec2 screenSize();
    static void SetScreenSize(glm::vec2 size);

    // ---- driving ----
    // Applies the queued input. `now` is the frame clock (seconds) stored as press times.
    static void NewFrame(double now = 0.0);
    // Called by the UI's event system for the press of `finger` in this frame's events.
    static void MarkPressOverUi(int finger, bool overUi);
    // Calls the finger listeners with this frame's events.
    static void NotifyFingerListeners();
    // Nothing held, nothing queued, no listeners, the default screen (540 × 960).
    static void Reset();
};

}  // namespace engine
