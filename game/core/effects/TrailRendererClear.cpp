/*
 * Empties the trail on disable; a trail already assigned wins over the object's own.
 */
#include "game/core/effects/TrailRendererClear.h"

void TrailRendererClear::Awake() {
    if (trail.get() == nullptr) trail = gameObject().GetComponent<engine::TrailRenderer>();
}

void TrailRendererClear::OnDisable() {
    if (engine::TrailRenderer* t = trail.get()) t->Clear();
}
