#pragma once
// Where a GameObject is: local position, rotation and scale relative to its parent, and the
// ordered list of its children. World values are computed from the chain of parents on demand.
//
// Axes: forward is +Z, right is +X, up is +Y (rotation applied to those). Euler angles are in
// degrees, in the convention of the content files (glm's pitch/yaw/roll about X, Y, Z).
// Scale composes per axis (no shear): the world scale of a rotated, unevenly scaled parent is
// approximated by the product of the local scales.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
public:
    // ---- world space ----
    glm::vec3 position() const;
    void SetPosition(glm::vec3 worldPosition);
    glm::quat rotation() const;
    void SetRotation(glm::quat worldRotation);
    glm::vec3 eulerAngles() const;  // world rotation in degrees
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(glm::vec3 worldPosition, glm::quat worldRotation);

    // ---- parent space ----
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns so that forward points at `worldPoint`, up as close to world up as it can be.
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});
    void Translate(glm::vec3 worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(glm::vec3 localEulerDegrees);

    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::mat4 localToWorldMatrix() const;

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    // Moves this object under `newParent` (null: to the top level), last among its children.
    // worldPositionStays keeps where the object is in the world; otherwise its local values stay.
    // Refused (logged) when newParent is this object or one of its children.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // A direct child by name, or a path of names ("Body/Head"); inactive children included.
    Transform* Find(const std::string& path) const;
    // A child at any depth by name, depth first (self excluded).
    Transform* FindInChildren(const std::string& name, bool includeInactive = false) const;

    const ComponentType* type() const override { return nullptr; }
    void WriteFields(JsonWriter& w) override { Fields(w); }
    void ReadFields(JsonReader& r, const ordered_json& j) override { r.ReadRecord(*this, j); }
    // The local position, rotation and scale; the copy's parent is the copier's business.
    void CopyFieldsTo(Component& copy, FieldCopy&) const override {
        auto& to = static_cast<Transform&>(copy);
        to.localPosition_ = localPosition_;
        to.localRotation_ = localRotation_;
        to.localScale_ = localScale_;
    }

    template <class V>
    void Fields(V& v) {
        v("position", localPosition_);
        v("rotation", localRotation_);
        v("scale", localScale_);
    }

private:
    friend class GameObject;
    friend class World;
    friend class ContentBuilder;
    Transform() = default;
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;       // null for a root
    std::vector<Transform*> children_;  // in sibling order; each child's parent_ is this
};

}  // namespace engine
