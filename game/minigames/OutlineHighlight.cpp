#include "game/minigames/OutlineHighlight.h"

#include "engine/render/MeshRenderer.h"

void OutlineHighlight::SetHighlighted(bool on) {
    highlighted = on;
    Apply();
}

void OutlineHighlight::Apply() {
    // OnDisable runs while the component is still marked enabled when its object is switched off.
    const bool on = showing() && gameObject().activeInHierarchy();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->outline = on;
        renderer->outlineColor = outlineColor;
    }
}
