/*
 * Carries window events and a timed script into the static Input state and runs the world's input
 * phase. Window events reach Input as soon as they are pushed, while script commands wait in the
 * queue until RunFrame finds them due. RunFrame feeds Input first, then applies the frame, lets
 * the event system process it and only then notifies the finger listeners, so the listeners come
 * after the UI.
 */
#include "engine/input/InputSystem.h"

#include "engine/scene/World.h"

namespace engine {

void FeedInputEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::FingerDown: Input::PressFinger(event.finger, event.position); break;
        case InputEvent::Type::FingerMove: Input::MoveFinger(event.finger, event.position); break;
        case InputEvent::Type::FingerUp:
            // The release carries no position of its own, so the finger is first moved to where it
            // lifted.
            Input::MoveFinger(event.finger, event.position);
            Input::ReleaseFinger(event.finger);
            break;
        case InputEvent::Type::KeyDown: Input::SetKey(event.key, true); break;
        case InputEvent::Type::KeyUp: Input::SetKey(event.key, false); break;
        case InputEvent::Type::WindowResized: Input::SetScreenSize(glm::vec2(event.size)); break;
        case InputEvent::Type::ApplicationPaused:
        case InputEvent::Type::ApplicationResumed:
        case InputEvent::Type::Quit: break;  // the run loop's, not input
    }
}

InputSystem::InputSystem(World& world) : world_(world) {
    Input::Reset();
    systemId_ = world_.AddSystem(FramePhase::Input, [this](const FrameTime&) { RunFrame(); });
}

InputSystem::~InputSystem() { world_.RemoveSystem(systemId_); }

void InputSystem::SetScript(InputQueue queue) { script_ = std::move(queue); }

void InputSystem::RunFrame() {
    const double now = world_.time().unscaledTime;
    // Kept in a copy because tapHeld_ is cleared below. With two taps due in frame 1, the first
    // presses in 1 and lifts in 2, and the second presses in 3.
    const bool lifting = tapHeld_;
    if (lifting) {
        Input::ReleaseFinger(0);
        tapHeld_ = false;
    }
    for (const InputCommand& c : script_.TakeDue(now)) {
        switch (c.kind) {
            case InputCommand::Kind::Stick: Input::SetStick({c.x, c.y}); break;
            case InputCommand::Kind::Release: Input::ReleaseStick(); break;
            case InputCommand::Kind::Key: Input::SetKey(c.key, c.down); break;
            case InputCommand::Kind::Tap: pendingTaps_.push_back({c.x, c.y}); break;
            case InputCommand::Kind::Press:
                Input::PressFinger(kScriptFinger, {c.x, Input::screenSize().y - c.y});
                break;
            case InputCommand::Kind::Move:
                Input::MoveFinger(kScriptFinger, {c.x, Input::screenSize().y - c.y});
                break;
            case InputCommand::Kind::Lift: Input::ReleaseFinger(kScriptFinger); break;
        }
    }
    if (!lifting && !pendingTaps_.empty()) {
        // The script counts from the top-left corner, Input from the bottom-left one.
        const glm::vec2 fromTop = pendingTaps_.front();
        // Flipped here, not when the tap was queued, so a tap that waited uses the current height:
        // y 100 on a screen 720 high becomes 620.
        Input::PressFinger(0, {fromTop.x, Input::screenSize().y - fromTop.y});
        pendingTaps_.pop_front();
        tapHeld_ = true;
    }
    Input::NewFrame(now);
    events_.Process(world_);
    Input::NotifyFingerListeners();
}

}  // namespace engine
