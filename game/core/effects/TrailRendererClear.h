#pragma once
// Clears a trail when its object is switched off, so a reused object (a pooled projectile) does
// not draw a streak from where it was to where it comes back.

#include "engine/Engine.h"
#include "engine/render/TrailRenderer.h"

class TrailRendererClear : public engine::Behaviour {
    ENGINE_COMPONENT(TrailRendererClear, engine::Behaviour)
public:
    // The trail cleared; when content leaves it empty, the object's own trail (taken at Awake).
    engine::Ref<engine::TrailRenderer> trail;

    template <class V> void Fields(V& v) { v("trail", trail); }

    void Awake() override;
    void OnDisable() override;
};
