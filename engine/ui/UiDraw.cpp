#include "engine/ui/UiDraw.h"

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// The tint of the selectable (on this object or an ancestor) whose target graphic `g` is.
glm::vec4 SelectableTint(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled() && s->graphic() == &g) return s->StateTint();
    }
    return glm::vec4(1.0f);
}

glm::vec4 LookOf(const Graphic& g, float groupAlpha) {
    glm::vec4 c = glm::vec4(g.color) * SelectableTint(g);
    if (const UiEffect* effect = g.GetComponent<UiEffect>()) c = effect->Apply(c);
    c.a *= groupAlpha;
    return c;
}

Rect FilledRect(const Image& image, const Rect& r) {
    if (image.imageType != ImageType::Filled) return r;
    const float f = image.fillAmount < 0.0f ? 0.0f : (image.fillAmount > 1.0f ? 1.0f : image.fillAmount);
    switch (image.fillMethod) {
        case FillMethod::Horizontal: return Rect{r.min, {r.min.x + r.width() * f, r.max.y}};
        case FillMethod::Vertical: return Rect{r.min, {r.max.x, r.min.y + r.height() * f}};
        case FillMethod::Radial360: return f > 0.0f ? r : Rect{r.min, r.min};
    }
    return r;
}

bool Visible(const Rect& r, const std::optional<Rect>& clip) {
    if (r.width() <= 0.0f || r.height() <= 0.0f) return false;
    if (!clip) return true;
    const Rect overlap = r.Intersect(*clip);
    return overlap.width() > 0.0f && overlap.height() > 0.0f;
}

}  // namespace

void AppendUiToDrawList(const World& world, DrawList& list, glm::vec2 screenSize) {
    for (const UiNode& node : CollectScreenUi(world, screenSize)) {
        for (Graphic* g : node.object->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            const glm::vec4 color = LookOf(*g, node.groups.alpha);
            if (color.a <= 0.0f) continue;
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                const Rect r = FilledRect(*image, node.placement.rect);
                if (!Visible(r, node.clip)) continue;
                list.AddRect(UiRect{r.min, r.size(), color, image->sprite});
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                const Rect& r = node.placement.rect;
                if (text->text.empty() || !Visible(r, node.clip)) continue;
                list.AddText(UiText{text->text, r.min, r.size(), text->fontSize * node.placement.scale.y, color,
                                    text->alignment});
            }
        }
    }
}

}  // namespace engine
