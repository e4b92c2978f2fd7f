/*
 * Decides whether a widget takes presses and picks its tint, testing interactability before the
 * press, so a held widget that becomes non-interactable shows disabledColor.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !destroyRequested() && EffectiveGroupState(gameObject()).interactable;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

glm::vec4 Selectable::StateTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
