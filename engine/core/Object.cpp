/*
 * Passes the static calls that components make on to a World, and numbers each Object as it is
 * constructed. Copies are made in World::Current(), while Destroy and DontDestroyOnLoad go to the
 * world the object itself belongs to, which need not be the current one. A null target is ignored
 * there.
 */
#include "engine/core/Object.h"

#include "engine/scene/World.h"

namespace engine {
namespace {
// Read, then incremented, by the constructor: the first object gets 1, the next 2, which leaves 0
// free.
std::uint64_t g_nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    return World::Current().Instantiate(original, parent);
}

GameObject* Object::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return World::Current().Instantiate(original, parent, World::Pose{position, rotation});
}

GameObject* Object::Instantiate(const TemplateRef& templ, Transform* parent) {
    return World::Current().Instantiate(templ, parent);
}

GameObject* Object::Instantiate(const TemplateRef& templ, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return World::Current().Instantiate(templ, parent, World::Pose{position, rotation});
}

void Object::Destroy(GameObject* object, float delay) {
    if (object) object->world().Destroy(object, delay);
}

void Object::Destroy(Component* component, float delay) {
    if (component) component->gameObject().world().Destroy(component, delay);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().DontDestroyOnLoad(object);
}

}  // namespace engine
