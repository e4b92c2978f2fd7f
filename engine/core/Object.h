#pragma once
// The root of everything that lives in a scene: game objects and their components. An Object has
// an instance id (unique for the run, never reused) and a Lifetime that ends when the object is
// really destroyed (at the end of the frame in which Destroy was asked for), so handles, tweens
// and calls that watch it stop following it.
//
// The statics here are the vocabulary game code uses from inside its components: Instantiate,
// Destroy, DontDestroyOnLoad and the scene-wide searches. They act on the current World.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Lifetime.h"

namespace engine {

class GameObject;
class Component;
class Transform;
struct TemplateRef;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    LifeWatch Watch() const { return lifetime_.Watch(); }
    // Unique for the run; 0 is never used.
    std::uint64_t instanceId() const { return instanceId_; }

    // ---- copies ----
    // Copies a live object with its children. The copy's Awake and OnEnable run inside the call
    // (when it is active); references that pointed inside the copied tree point into the copy.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                   Transform* parent = nullptr);
    // Copies a template (content/templates/<name>.json). Null, with the error logged, when the
    // template is missing or bad.
    static GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    static GameObject* Instantiate(const TemplateRef& templ, glm::vec3 position, glm::quat rotation,
                                   Transform* parent = nullptr);
    // Copies the object of `original` and returns the copy's matching component.
    template <class T>
    static T* Instantiate(const T& original, Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
    // The component of type T on the root of a template copy (null when the root has none).
    template <class T>
    static T* InstantiateAs(const TemplateRef& templ, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);

    // ---- destruction ----
    // At the end of this frame: the object with its children (OnDisable, then OnDestroy), or the
    // one component. With a delay: after that many seconds of scaled time.
    static void Destroy(GameObject* object, float delay = 0.0f);
    static void Destroy(Component* component, float delay = 0.0f);
    // Keeps a root object (and its children) through scene loads. A child is detached first.
    static void DontDestroyOnLoad(GameObject* object);

    // ---- scene-wide searches (scene order, depth first; active objects unless asked) ----
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();

private:
    friend class World;
    Lifetime lifetime_;
    std::uint64_t instanceId_;
};

}  // namespace engine
