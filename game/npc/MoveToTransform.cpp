/*
 * Steps the object by speed times frame time; continueAddingToZ is tested first and wins over
 * useTransform, and the two target modes share MoveTowards.
 */
#include "game/npc/MoveToTransform.h"

#include "engine/core/Time.h"

namespace {

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // With 3 units left and a step of 5 the result is `to` itself, so there is no overshoot. The
    // tiny-length test keeps the division below away from zero.
    if (length <= maxStep || length <= 1e-6f) return to;
    return from + d / length * maxStep;
}

}  // namespace

void MoveToTransform::Update() {
    const float step = speed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (continueAddingToZ) {
        t.SetPosition(t.position() + t.forward() * step);
    } else if (!useTransform) {
        t.SetPosition(MoveTowards(t.position(), targetVector, step));
    } else if (const engine::Transform* target = targetToMoveTo.get()) {
        t.SetPosition(MoveTowards(t.position(), target->position() + offset, step));
    }
}
