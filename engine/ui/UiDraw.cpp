/*
 * Turns the collected UI nodes into rectangles and labels in a draw list, in screen pixels. Both
 * entry points feed AppendNode and differ only in the toScreen mapping they give it: screen-space
 * placements pass unchanged, while world-space ones are moved and scaled by their canvas's
 * projection. AppendNode then settles colour, fill and clip for each graphic and drops what would
 * not show. Items are appended in the order the nodes were collected, within each canvas for
 * world-space UI.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The tint of the selectable (on this object or an ancestor) whose target graphic `g` is.
glm::vec4 SelectableTint(const Graphic& g) {
    // The search starts at the graphic's own object and climbs, since a widget's target graphic
    // may sit on a child. The nearest enabled match wins, and without one the white tint leaves
    // the colour as it is.
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled() && s->graphic() == &g) return s->StateTint();
    }
    return glm::vec4(1.0f);
}

glm::vec4 ColourOf(const Graphic& g, float groupAlpha) {
    glm::vec4 c = glm::vec4(g.color) * SelectableTint(g);
    c.a *= groupAlpha;
    return c;
}

// The greyscale effect's factor on `g`'s object: 0 without one.
float GreyscaleOf(const Graphic& g) {
    const UiEffect* effect = g.GetComponent<UiEffect>();
    if (!effect || !effect->enabled() || effect->effectMode != UiEffectMode::Greyscale) return 0.0f;
    return Clamp01(effect->effectFactor);
}

// The rect an image covers, and the part of its sprite over it: a Horizontal or Vertical fill
// cuts both, a radial fill keeps the whole rect (the renderer draws the sweep).
void PlaceImage(const Image& image, const Rect& r, UiRect& out) {
    out.position = r.min;
    out.size = r.size();
    if (image.imageType != ImageType::Filled) return;
    const float f = Clamp01(image.fillAmount);
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Size and texture range shrink together, so the sprite is cropped, not squeezed: a
            // fill of 0.25 on a 200 pixel wide image draws 50 pixels with uvMax.x at 0.25. The
            // minimum corner stays put.
            out.size.x *= f;
            out.uvMax.x = f;
            break;
        case FillMethod::Vertical:
            out.size.y *= f;
            out.uvMax.y = f;
            break;
        case FillMethod::Radial360:
            // A zero size makes Visible fail, so AppendNode skips an empty sweep.
            if (f <= 0.0f) out.size = glm::vec2(0.0f);
            out.radialFill = f;
            break;
    }
}

bool Visible(const Rect& r, const std::optional<Rect>& clip) {
    if (r.width() <= 0.0f || r.height() <= 0.0f) return false;
    if (!clip) return true;
    // Intersect gives min == max on an axis without overlap, so rects that are apart or only share
    // an edge count as hidden.
    const Rect overlap = r.Intersect(*clip);
    return overlap.width() > 0.0f && overlap.height() > 0.0f;
}

std::optional<UiClip> ClipOf(const std::optional<Rect>& clip) {
    if (!clip) return std::nullopt;
    return UiClip{clip->min, clip->max};
}

// Appends the items of `node`'s graphics, `toScreen` taking its placement to pixels.
template <class ToScreen>
void AppendNode(const UiNode& node, const ToScreen& toScreen, DrawList& list) {
    const UiPlacement placement = toScreen(node.placement);
    // The clip goes through the same mapping as the placement, so that both are in pixels when
    // they are compared. Only its rect is used afterwards.
    const std::optional<Rect> clip = node.clip ? std::optional<Rect>(toScreen(UiPlacement{*node.clip}).rect) : std::nullopt;
    for (Graphic* g : node.object->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        const glm::vec4 color = ColourOf(*g, node.groups.alpha);
        if (color.a <= 0.0f) continue;
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            UiRect rect;
            PlaceImage(*image, placement.rect, rect);
            if (!Visible(Rect::FromPositionSize(rect.position, rect.size), clip)) continue;
            rect.color = color;
            rect.texture = image->sprite;
            rect.greyscale = GreyscaleOf(*g);
            rect.clip = ClipOf(clip);
            list.AddRect(rect);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            const Rect& r = placement.rect;
            // Visibility is judged by the label's rect, not by the extent of its letters.
            if (text->text.empty() || !Visible(r, clip)) continue;
            UiText label;
            label.text = text->text;
            label.position = r.min;
            label.size = r.size();
            // fontSize is in canvas units: 36 at a scale of 0.5 becomes 18 pixels.
            label.fontSize = text->fontSize * placement.scale.y;
            label.color = color;
            label.align = text->alignment;
            label.unitScale = placement.scale.y;
            label.greyscale = GreyscaleOf(*g);
            label.clip = ClipOf(clip);
            list.AddText(label);
        }
    }
}

}  // namespace

void AppendWorldUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
    const CameraView& camera = list.camera;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    struct Projected {
        const Canvas* canvas;
        glm::vec2 origin;      // the canvas origin on the screen, pixels
        float depth;           // along the view axis
        float pixelsPerUnit;   // pixels per canvas unit at that depth
    };
    std::vector<Projected> canvases;
    const std::vector<UiNode> nodes = CollectWorldUi(world);
    for (const UiNode& node : nodes) {
        // Only the node of the canvas's own object adds an entry, so its children do not add the
        // canvas again.
        if (node.object != &node.canvas->gameObject()) continue;
        const Transform& t = node.canvas->transform();
        const glm::vec3 p = camera.WorldToScreenPoint(t.position(), screenSize);
        // The origin alone is tested, so a canvas whose origin is not beyond the near plane is
        // left out whole.
        if (p.z <= camera.nearClip) continue;
        // The view is 2 × depth × tanHalf world units high at that depth. Example: 1080 pixels, a
        // 90 degree field of view and depth 5 give 1080 / 10 = 108 pixels per world unit; a canvas
        // scale of 0.01 makes that 1.08 per canvas unit.
        const float pixelsPerWorldUnit = screenSize.y / (2.0f * p.z * tanHalf);
        canvases.push_back({node.canvas, glm::vec2(p), p.z, pixelsPerWorldUnit * std::abs(t.lossyScale().y)});
    }
    // Farthest first, so nearer canvases are appended later; the stable sort keeps the collected
    // order for equal depths.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Projected& a, const Projected& b) { return a.depth > b.depth; });
    for (const Projected& c : canvases) {
        // One origin and one factor serve the whole canvas, so its rects stay axis-aligned
        // whatever its rotation.
        const auto toScreen = [&c](const UiPlacement& p) {
            return UiPlacement{Rect{c.origin + p.rect.min * c.pixelsPerUnit, c.origin + p.rect.max * c.pixelsPerUnit},
                               p.scale * c.pixelsPerUnit};
        };
        for (const UiNode& node : nodes)
            if (node.canvas == c.canvas) AppendNode(node, toScreen, list);
    }
}

void AppendUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize) {
    const auto asPlaced = [](const UiPlacement& p) { return p; };
    for (const UiNode& node : CollectScreenUi(world, screenSize)) AppendNode(node, asPlaced, list);
}

}  // namespace engine
