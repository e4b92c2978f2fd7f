/*
 * Ties a collider to the physics world's register: enabling adds it, disabling or destroying takes
 * it out. The body and bounds queries read the transforms as they are at the call and ask nothing
 * of the simulation. A capsule's direction is converted here between its enum value and its JSON
 * letter or number.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

void JsonCodec<CapsuleDirection>::Write(const CapsuleDirection& d, ordered_json& j, JsonWriter&) {
    static const char* const kNames[] = {"X", "Y", "Z"};
    const int i = static_cast<int>(d);
    // A value outside 0 to 2 is written as its plain number instead of indexing past the names.
    if (i >= 0 && i < 3) j = kNames[i];
    else j = i;
}

void JsonCodec<CapsuleDirection>::Read(CapsuleDirection& d, const ordered_json& j, JsonReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "X" || s == "Y" || s == "Z") {
            // The enum values follow the letters: 'Z' - 'X' is 2, CapsuleDirection::Z. Bad input
            // leaves `d` as it was.
            d = static_cast<CapsuleDirection>(s[0] - 'X');
            return;
        }
    } else if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        if (n >= 0 && n <= 2) {
            d = static_cast<CapsuleDirection>(n);
            return;
        }
    }
    r.Error("expected a capsule direction: \"X\", \"Y\" or \"Z\" (or 0, 1, 2)");
}

Collider::Collider() = default;

Collider::~Collider() {
    if (state_ && state_->world) state_->world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().world()).Add(*this); }

void Collider::OnDisable() {
    if (state_ && state_->world) state_->world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

Bounds Collider::bounds() const { return GeometryOf(*this).bounds; }

glm::vec3 Collider::ClosestPointOnBounds(glm::vec3 point) const {
    const Bounds b = bounds();
    return glm::clamp(point, b.min, b.max);
}

}  // namespace engine
