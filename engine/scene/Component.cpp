/*
 * Answers a component's questions by forwarding them to the GameObject that holds it, so
 * gameObject_ must be set before any of these calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SendMessage(const std::string& method, const std::any& argument) const {
    gameObject_->SendMessage(method, argument);
}

// Also true when only the object or an ancestor is being destroyed.
bool Component::destroyRequested() const { return destroyRequested_ || gameObject_->destroyRequested(); }

}  // namespace engine
