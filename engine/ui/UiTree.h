#pragma once
// The UI as the screen sees it: where each object of a canvas tree is, what its canvas groups
// add up to, and in which order canvases and widgets are drawn (and, reversed, hit).
//
// Draw order: screen-space root canvases by sortOrder (ties in scene order); inside one, depth
// first in sibling order (a parent under its children, earlier siblings under later ones).

#include <optional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class World;
class GameObject;

struct UiPlacement {
    Rect rect;               // screen pixels (or a world-space canvas's units)
    glm::vec2 scale{1.0f};   // pixels per canvas unit here (canvas scale × ancestors' scales)
};

// Where `object` is now, computed from its root (a canvas, or the screen for a loose rect).
UiPlacement PlacementOf(const GameObject& object, glm::vec2 screenSize);
// The root canvas `object` belongs to, or null.
const Canvas* RootCanvasOf(const GameObject& object);

struct UiNode {
    GameObject* object = nullptr;
    UiPlacement placement;
    GroupState groups;              // effective over this object, its own groups included
    std::optional<Rect> clip;       // the RectMasks above it, intersected
    const Canvas* canvas = nullptr;  // its root canvas
};

// Every active object under the screen-space root canvases (enabled, on active objects), in
// draw order.
std::vector<UiNode> CollectScreenUi(const World& world, glm::vec2 screenSize);
// Every active object under the world-space root canvases (enabled, on active objects), placed
// in its canvas's own units around the canvas's origin; canvases in scene order, each depth first
// in sibling order.
std::vector<UiNode> CollectWorldUi(const World& world);

}  // namespace engine
