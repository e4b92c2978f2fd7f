/*
 * Routes each finger event of the frame to at most one widget at a time. Process takes one
 * snapshot of the screen UI and replays the events over it in order. Press chooses a handler and
 * stores it in fingers_ under the finger's id, Move and Lift look it up there, and Lift removes
 * it. A handler can vanish between events, so each step reads it from its Ref again and does
 * nothing when it is empty.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool IsRaycastTarget(const UiNode& node, glm::vec2 point) {
    if (!node.groups.blocksRaycasts || !node.placement.rect.Contains(point)) return false;
    // A point inside the widget's rect but outside its clip misses, so the cut-off part of a list
    // row cannot be pressed.
    if (node.clip && !node.clip->Contains(point)) return false;
    for (Graphic* g : node.object->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

// The nearest scroll list above `object` (itself excluded) that accepts presses.
ScrollRect* ScrollListAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        ScrollRect* s = t->gameObject().GetComponent<ScrollRect>();
        // A list that refuses presses is passed over and the search goes on upward, so an outer
        // list can still take the drag.
        if (s && s->AcceptsPress()) return s;
    }
    return nullptr;
}

}  // namespace

GameObject* EventSystem::RaycastTarget(const std::vector<UiNode>& nodes, glm::vec2 point) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (IsRaycastTarget(*it, point)) return it->object;
    return nullptr;
}

bool EventSystem::IsOverUi(const World& world, glm::vec2 point) {
    return RaycastTarget(CollectScreenUi(world, Input::screenSize()), point) != nullptr;
}

Component* EventSystem::HandlerOf(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        // With several handlers on one object the first enabled one in component order wins.
        // AcceptsPress is not asked here, so a non-interactable button still ends the search and
        // swallows the press.
        for (const auto& c : t->gameObject().components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->enabled() && AsHandler(c.get())) return c.get();
        }
    }
    return nullptr;
}

Component* EventSystem::HandlerOfFinger(int finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? nullptr : it->second.handler.get();
}

PointerEvent EventSystem::EventFor(const Held& held, Component& handler, glm::vec2 position, int finger) const {
    // The placement is worked out anew for each event instead of read from the snapshot, and it
    // relies on the screen_ that Process has set.
    const UiPlacement p = PlacementOf(handler.gameObject(), screen_);
    return PointerEvent{finger, position, held.pressPosition, p.rect, p.scale};
}

void EventSystem::Process(World& world) {
    screen_ = Input::screenSize();
    const std::vector<FingerEvent> events = Input::fingerEvents();
    if (events.empty()) return;
    // The tree is read once per frame; a handler that changes it takes effect next frame.
    const std::vector<UiNode> nodes = CollectScreenUi(world, screen_);
    for (const FingerEvent& e : events) {
        switch (e.kind) {
            case FingerEvent::Kind::Down: Press(e, nodes); break;
            case FingerEvent::Kind::Move: Move(e, nodes); break;
            case FingerEvent::Kind::Up: Lift(e, nodes); break;
        }
    }
}

void EventSystem::Press(const FingerEvent& e, const std::vector<UiNode>& nodes) {
    Held held;
    held.pressPosition = e.position;

    if (e.finger == Input::kStickFinger) {
        // The stick takes the first free joystick, wherever it is.
        for (const UiNode& node : nodes) {
            Joystick* j = node.object->GetComponent<Joystick>();
            if (j && j->enabled() && !j->isPressed() && j->AcceptsPress()) {
                held.handler = j;
                break;
            }
        }
    } else if (GameObject* target = RaycastTarget(nodes, e.position)) {
        // Flagged before a handler is looked for, so a plain image with no widget above it also
        // counts as UI.
        Input::MarkPressOverUi(e.finger, true);
        Component* handler = HandlerOf(target);
        PointerHandler* h = AsHandler(handler);
        if (h && h->AcceptsPress()) held.handler = handler;
    } else {
        // No widget: a joystick whose area holds the point takes it, topmost first.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            Joystick* j = it->object->GetComponent<Joystick>();
            if (!j || !j->enabled() || j->isPressed() || !j->AcceptsPress()) continue;
            if (!it->placement.rect.Contains(e.position) || (it->clip && !it->clip->Contains(e.position))) continue;
            held.handler = j;
            break;
        }
    }

    Component* handler = held.handler.get();
    // Stored before the callback, so HandlerOfFinger already answers when OnPointerDown runs. A
    // press that found no handler is stored too and replaces whatever this finger held before.
    fingers_[e.finger] = held;
    if (handler) AsHandler(handler)->OnPointerDown(EventFor(held, *handler, e.position, e.finger));
}

void EventSystem::Move(const FingerEvent& e, const std::vector<UiNode>&) {
    auto it = fingers_.find(e.finger);
    if (it == fingers_.end()) return;
    Held& held = it->second;
    Component* handler = held.handler.get();
    PointerHandler* h = AsHandler(handler);
    if (!h) return;

    // A drag on a button inside a scroll list becomes the list's once it has gone far enough.
    if (!held.tookOver && !h->keepsDrag() && !dynamic_cast<ScrollRect*>(handler)) {
        ScrollRect* list = ScrollListAbove(handler->gameObject());
        // The distance is the straight line from the press point in pixels, not the path
        // travelled: from (100, 100) to (103, 104) counts as 5.
        if (list && glm::length(e.position - held.pressPosition) >= list->dragThreshold) {
            // The old handler is cancelled before the list is pressed, so it gets neither
            // OnPointerUp nor a click. The list is pressed at the original point, and the OnDrag
            // below then hands it the whole distance so far.
            h->OnPointerCancel();
            held.handler = list;
            held.tookOver = true;
            list->OnPointerDown(EventFor(held, *list, held.pressPosition, e.finger));
            handler = list;
            h = list;
        }
    }
    h->OnDrag(EventFor(held, *handler, e.position, e.finger));
}

void EventSystem::Lift(const FingerEvent& e, const std::vector<UiNode>& nodes) {
    auto it = fingers_.find(e.finger);
    if (it == fingers_.end()) return;
    // Copied because erasing the entry would leave a reference dangling. It is erased before the
    // callbacks, so the finger already counts as free when OnPointerUp runs.
    const Held held = it->second;
    fingers_.erase(it);
    Component* handler = held.handler.get();
    PointerHandler* h = AsHandler(handler);
    if (!h) return;
    const PointerEvent pe = EventFor(held, *handler, e.position, e.finger);
    h->OnPointerUp(pe);
    if (held.tookOver || e.finger == Input::kStickFinger) return;
    // Still alive and still the handler under the finger: a click.
    if (!held.handler) return;
    // Handlers are compared, not graphics, so pressing a button's label and lifting over its
    // background still clicks. The snapshot is from before the events, but enabled states and
    // AcceptsPress are read now, so a handler disabled by its own OnPointerUp gets no click.
    if (HandlerOf(RaycastTarget(nodes, e.position)) == handler && h->AcceptsPress()) h->OnPointerClick(pe);
}

}  // namespace engine
