/*
 * Stores only local values and works out world ones by walking up the parents on each call, so no
 * cached value has to be refreshed when a parent moves. The world-space setters convert into the
 * parent's space and store the local result. Points pass through scale, rotation and offset at
 * each level, while world rotation and world scale are composed separately. Hierarchy changes keep
 * parent_ and the parent's children_ in step, and SetParent then tells the World, which looks
 * after the top-level list and the active flags.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// An axis with divisor 0 gives 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 by) {
    for (int i = 0; i < 3; ++i) v[i] = by[i] != 0.0f ? v[i] / by[i] : 0.0f;
    return v;
}

}  // namespace

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(glm::vec3 worldPosition) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored
    // as (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::SetRotation(glm::quat worldRotation) {
    worldRotation = glm::normalize(worldRotation);
    // World rotation is parent times local, so the parent's inverse has to stand on the left;
    // quaternion products do not commute.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(glm::vec3 worldPosition, glm::quat worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 direction = worldPoint - position();
    if (glm::dot(direction, direction) < 1e-12f) return;  // looking at itself: keep the rotation
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // The dot product nears 1 or -1 when the two are almost parallel; no sideways axis can then be
    // derived from them, so another up is taken.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);  // straight up or down
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Transform::Rotate(glm::vec3 localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes. Normalizing keeps rounding from
    // building up over many small turns.
    localRotation_ = glm::normalize(localRotation_ * glm::quat(glm::radians(localEulerDegrees)));
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    // Scale, then rotation, then offset; InverseTransformPoint undoes them in the opposite order,
    // and localToWorldMatrix multiplies them in this one.
    glm::vec3 p = localRotation_ * (localScale_ * localPoint) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    // The recursion has already undone the outer parents, so only this level is left. An axis with
    // scale 0 comes back as 0.
    return SafeDivide(glm::inverse(localRotation_) * (p - localPosition_), localScale_);
}

// Scale and position play no part, so the length of the direction is kept.
glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const { return rotation() * localDirection; }

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// ---------------------------------------------------------------- hierarchy

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is true for the object itself too. Without this test the parents could form a
    // loop, and root() and the world-space getters would never end.
    if (newParent && newParent->IsChildOf(*this)) {
        LogError(Format("SetParent: \"{0}\" cannot be put under \"{1}\", which is inside it",
                        {name(), newParent->name()}));
        return;
    }
    // Taken before the links change, because all three are computed through the current parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    Transform* oldParent = parent_;
    // Has to come before parent_ is overwritten, since it finds the old children list through it.
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 2 under a parent whose world scale is 4 becomes a local scale of 0.5.
        localScale_ = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
    }
    GameObject& go = gameObject();
    // A tree that is still staged is not in the world's lists; World::Adopt enters it there later.
    if (go.inWorld_) go.world().OnParentChanged(go, oldParent);
}

void Transform::DetachFromParent() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError(Format("GetChild: \"{0}\" has no child {1}", {name(), std::to_string(index)}));
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject().world().roots();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // the order of top-level objects is the scene's
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The size is taken after the removal: with four siblings, three remain, so an index of 9
    // becomes 3 and the child goes last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Takes one name per level: for "Body/Head" it looks for Body from position 0, then for Head from
// position 5. The first child of that name is followed with no return to a later namesake.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->name() == part) {
                next = child;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::FindInChildren(const std::string& name, bool includeInactive) const {
    for (Transform* child : children_) {
        // Skipping an inactive child skips all that is below it as well.
        if (!includeInactive && !child->gameObject().activeInHierarchy()) continue;
        if (child->name() == name) return child;
        if (Transform* deeper = child->FindInChildren(name, includeInactive)) return deeper;
    }
    return nullptr;
}

}  // namespace engine
