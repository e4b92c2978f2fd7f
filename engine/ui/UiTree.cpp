/*
 * Walks canvas trees to work out where each object lies, how many pixels a unit has there, and
 * which group state and clip apply. The two collectors start one depth-first walk per enabled root
 * canvas and hand placement, groups and clip down from parent to child, so nodes come out in draw
 * order. PlacementOf answers for a single object by recursing up to its root instead. Both routes
 * go through CanvasPlacement and ChildPlacement, which keeps their positions in agreement.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Null for a nested or disabled canvas too: such an object starts no walk, and PlacementOf goes on
// to its parent or to the loose-rect case.
const Canvas* EnabledRootCanvas(const GameObject& object) {
    const Canvas* c = object.GetComponent<Canvas>();
    return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

UiPlacement CanvasPlacement(const Canvas& canvas, glm::vec2 screen) {
    if (canvas.isScreenSpace()) return {Rect{glm::vec2(0.0f), screen}, glm::vec2(canvas.ScaleFor(screen))};
    // World space: the canvas's own rect around its origin, in its own units.
    const RectTransform* rt = canvas.GetComponent<RectTransform>();
    // `screen` is not read on this path, which is why CollectWorldUi can pass a zero size.
    Rect origin{};
    return {rt ? rt->Place(origin, glm::vec2(1.0f)) : origin, glm::vec2(1.0f)};
}

const LayoutGroup* EnabledLayoutGroup(const GameObject& object) {
    // The first enabled group wins; a second one on the same object is ignored here.
    for (LayoutGroup* g : object.GetComponents<LayoutGroup>())
        if (g->enabled()) return g;
    return nullptr;
}

// The children a layout group places: active, with a RectTransform, in sibling order.
std::vector<const GameObject*> LaidOutChildren(const GameObject& parent) {
    // Arrange returns its rects in the order of this list, and they are matched back to the
    // children by index, so the two must stay a pair.
    std::vector<const GameObject*> out;
    for (const Transform* t : parent.transform().children()) {
        const GameObject& child = t->gameObject();
        if (child.activeSelf() && child.GetComponent<RectTransform>()) out.push_back(&child);
    }
    return out;
}

// The rect scaled about its pivot by the object's own scale, and the scale its children get.
UiPlacement WithLocalScale(const Rect& rect, const RectTransform& rt, const GameObject& object, glm::vec2 parentScale) {
    const glm::vec2 s(object.transform().localScale());
    if (s == glm::vec2(1.0f)) return {rect, parentScale};
    // The pivot point stays fixed. For example, x from 0 to 100 with pivot 0.5 and scale 2 has its
    // pivot at 50 and becomes -50 to 150.
    const glm::vec2 pivotPoint = rect.min + rect.size() * rt.pivot;
    Rect scaled{pivotPoint + (rect.min - pivotPoint) * s, pivotPoint + (rect.max - pivotPoint) * s};
    // A negative scale mirrors the edges, so they are swapped to keep min at or below max.
    // Children receive the absolute scale and are therefore not mirrored in turn.
    if (scaled.min.x > scaled.max.x) std::swap(scaled.min.x, scaled.max.x);
    if (scaled.min.y > scaled.max.y) std::swap(scaled.min.y, scaled.max.y);
    return {scaled, parentScale * glm::abs(s)};
}

// Rects of the laid-out children of `parent` (whose placement is `p`), in their order.
std::vector<Rect> Arrange(const LayoutGroup& group, const UiPlacement& p, const std::vector<const GameObject*>& children) {
    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    // Only the size of this placement is used. It is taken before the child's own scale, which
    // ChildPlacement applies afterwards around the arranged rect's pivot.
    for (const GameObject* c : children) sizes.push_back(c->GetComponent<RectTransform>()->Place(p.rect, p.scale).size());
    return group.Arrange(p.rect, p.scale, sizes);
}

// `arranged` and `laidOut` belong together: either both are given, as by the walk, which arranges
// once per parent, or both are null and the whole group is arranged here for this one child.
UiPlacement ChildPlacement(const GameObject& parent, const UiPlacement& p, const GameObject& child,
                           const std::vector<Rect>* arranged, const std::vector<const GameObject*>* laidOut) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    // Without a RectTransform the object passes its parent's placement on unchanged, and its local
    // scale has no effect.
    if (!rt) return p;
    // A child that is itself inactive is not in the laid-out list, so it is placed by its own
    // anchors below, as if there were no group.
    if (const LayoutGroup* group = EnabledLayoutGroup(parent); group && child.activeSelf()) {
        std::vector<const GameObject*> ownChildren;
        std::vector<Rect> ownRects;
        if (!arranged) {
            ownChildren = LaidOutChildren(parent);
            ownRects = Arrange(*group, p, ownChildren);
            laidOut = &ownChildren;
            arranged = &ownRects;
        }
        for (size_t i = 0; i < laidOut->size(); ++i)
            if ((*laidOut)[i] == &child) return WithLocalScale((*arranged)[i], *rt, child, p.scale);
    }
    return WithLocalScale(rt->Place(p.rect, p.scale), *rt, child, p.scale);
}

// Holds what stays the same for a whole canvas tree. What changes per level travels as by-value
// arguments of Visit, so siblings never see each other's groups or clip.
struct Walk {
    glm::vec2 screen;
    const Canvas* canvas;
    std::vector<UiNode>* out;

    void Visit(GameObject& object, const UiPlacement& placement, GroupState groups, std::optional<Rect> clip) {
        for (CanvasGroup* g : object.GetComponents<CanvasGroup>())
            if (g->enabled()) groups = groups.With(*g);
        // Pushed before its children, so they draw over it, and before its own mask is applied, so
        // a RectMask clips the descendants but not its own object.
        out->push_back({&object, placement, groups, clip, canvas});

        const RectMask* mask = object.GetComponent<RectMask>();
        if (mask && mask->enabled()) clip = clip ? clip->Intersect(placement.rect) : placement.rect;

        std::vector<const GameObject*> laidOut;
        std::vector<Rect> arranged;
        const LayoutGroup* group = EnabledLayoutGroup(object);
        if (group) {
            laidOut = LaidOutChildren(object);
            arranged = Arrange(*group, placement, laidOut);
        }
        for (Transform* t : object.transform().children()) {
            GameObject& child = t->gameObject();
            if (!child.activeInHierarchy()) continue;
            UiPlacement p = ChildPlacement(object, placement, child, group ? &arranged : nullptr, group ? &laidOut : nullptr);
            Visit(child, p, groups, clip);
        }
    }
};

}  // namespace

// Climbs to the very top and keeps the last canvas met, so the outermost one wins, enabled or not.
// The object's own canvas counts as well.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

// Recurses up to an enabled root canvas or a parentless object, then places each level on the way
// back down. Layout groups on the path are arranged again on every call, so a collector is cheaper
// for many objects.
UiPlacement PlacementOf(const GameObject& object, glm::vec2 screenSize) {
    if (const Canvas* canvas = EnabledRootCanvas(object)) return CanvasPlacement(*canvas, screenSize);
    const Transform* parent = object.transform().parent();
    if (!parent) {
        // A loose rect: placed in the screen at one pixel per unit.
        UiPlacement screen{Rect{glm::vec2(0.0f), screenSize}, glm::vec2(1.0f)};
        const RectTransform* rt = object.GetComponent<RectTransform>();
        return rt ? WithLocalScale(rt->Place(screen.rect, screen.scale), *rt, object, screen.scale) : screen;
    }
    const GameObject& parentObject = parent->gameObject();
    return ChildPlacement(parentObject, PlacementOf(parentObject, screenSize), object, nullptr, nullptr);
}

std::vector<UiNode> CollectScreenUi(const World& world, glm::vec2 screenSize) {
    std::vector<const Canvas*> canvases;
    world.ForEachObject(false, [&](GameObject& go) {
        const Canvas* c = EnabledRootCanvas(go);
        if (c && c->isScreenSpace()) canvases.push_back(c);
        return true;
    });
    // The sort must be stable to keep the tie rule: sort orders 1, 0, 1 give the 0 first, then the
    // two 1s in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiNode> nodes;
    for (const Canvas* c : canvases) {
        Walk walk{screenSize, c, &nodes};
        walk.Visit(c->gameObject(), CanvasPlacement(*c, screenSize), GroupState{}, std::nullopt);
    }
    return nodes;
}

std::vector<UiNode> CollectWorldUi(const World& world) {
    std::vector<UiNode> nodes;
    world.ForEachObject(false, [&](GameObject& go) {
        const Canvas* c = EnabledRootCanvas(go);
        if (c != nullptr && !c->isScreenSpace()) {
            // Canvases are walked as they are found; sortOrder plays no part for world-space ones.
            Walk walk{glm::vec2(0.0f), c, &nodes};
            walk.Visit(c->gameObject(), CanvasPlacement(*c, glm::vec2(0.0f)), GroupState{}, std::nullopt);
        }
        return true;
    });
    return nodes;
}

}  // namespace engine
