#pragma once
// Turns this frame's finger events into widget presses, in the input phase.
//
// A press goes to the topmost raycast target under the finger (reverse draw order) whose canvas
// groups block touches; a target whose groups do not block is skipped and the press goes to what
// lies below it. The press then belongs to the nearest PointerHandler on the target or its
// ancestors: when that handler accepts presses (interactable through its groups) it gets
// OnPointerDown, otherwise the press is swallowed there and nothing below gets it. Either way
// the press is flagged over UI. A press on no target may still take a joystick whose rect holds
// it (not over UI). The stick finger goes to the first free joystick.
//
// The handler follows its finger until the lift: OnDrag for each move, OnPointerUp at the lift,
// then OnPointerClick when the lift is over a target that resolves to the same handler and it
// still accepts presses.

#include <map>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

namespace engine {

class EventSystem {
public:
    // Handles Input's events of this frame (after Input::NewFrame) and flags the presses.
    void Process(World& world);

    // The topmost blocking raycast target at a screen point, or null.
    static GameObject* RaycastTarget(const std::vector<UiNode>& nodes, glm::vec2 point);
    // Whether a press at that point would be over UI.
    static bool IsOverUi(const World& world, glm::vec2 point);
    // The nearest handler on `object` or its ancestors (enabled, on an active object), or null.
    static Component* HandlerOf(GameObject* object);

    // The handler a finger is held by, or null.
    Component* HandlerOfFinger(int finger) const;
    // Forgets every finger (a scene change).
    void Clear() { fingers_.clear(); }

private:
    struct Held {
        Ref<Component> handler;  // follows the finger; empty once it is gone
        glm::vec2 pressPosition{0.0f};
        bool tookOver = false;   // a scroll list took the drag over
    };
    void Press(const FingerEvent& e, const std::vector<UiNode>& nodes);
    void Move(const FingerEvent& e, const std::vector<UiNode>& nodes);
    void Lift(const FingerEvent& e, const std::vector<UiNode>& nodes);
    PointerEvent EventFor(const Held& held, Component& handler, glm::vec2 position, int finger) const;

    std::map<int, Held> fingers_;
    glm::vec2 screen_{0.0f};
};

}  // namespace engine
