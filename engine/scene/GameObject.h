#pragma once
// A GameObject: a name, a tag, a layer, an active flag, a Transform and components. It lives in
// a World (the objects of the loaded scene plus the persistent ones) from its creation until the
// end of the frame in which it is destroyed.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new empty object at the top level of the current world, active.
    static GameObject* Create(const std::string& name = "GameObject");

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Index into the world's named-layer table (0 to 31); see Layers.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable of the behaviours that become active;
    // deactivating runs OnDisable and stops their coroutines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    // Adds a component at run time; on an active object its Awake and OnEnable run inside.
    template <class T>
    T* AddComponent();
    // By registered type name; null (logged) when the name is unknown.
    Component* AddComponent(const std::string& typeName);

    // Components in the order they were added; Transform is not among them.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches. "InChildren" includes this object; inactive objects only when asked.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Calls `method` on every component of this object whose class declares it, passing the
    // argument to receivers that take one. No receiver at all is an error (logged).
    void SendMessage(const std::string& method, const std::any& argument = {}) const;

    // True from the Destroy call (of this object or an ancestor) until it is gone.
    bool destroyRequested() const { return inDestroyedTree_; }

    // ---- scene-wide searches of the current world (active objects, scene order) ----
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    friend class ContentBuilder;
    GameObject(World* world, std::string name);
    // Creation order of components, so that ties of execution order run in scene order.
    static std::uint64_t NextComponentSerial();
    void AttachComponent(std::unique_ptr<Component> component);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept by World: activeSelf_ of this and every ancestor, once in the world
    bool inWorld_ = false;            // registered in world_ (false while content is being built)
    bool destroyRequested_ = false;   // this object itself was passed to Destroy
    // destroyRequested_ of this object or of an ancestor, as the tree stands now. Kept by World
    // when a Destroy is asked for and whenever the object or an ancestor changes parent.
    bool inDestroyedTree_ = false;
    bool persistent_ = false;         // survives scene loads (a root passed to DontDestroyOnLoad)
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    static_assert(std::is_same_v<typename T::EngineRegisteredClass, T>,
                  "the class needs its own ENGINE_COMPONENT registration");
    auto owned = std::make_unique<T>();
    T* component = owned.get();
    AttachComponent(std::move(owned));
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (const auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_same_v<T, Transform>) {
        out.push_back(const_cast<Transform*>(&transform_));
    } else {
        for (const auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inactive) const {
    return gameObject_->GetComponentInChildren<T>(inactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inactive) const {
    return gameObject_->GetComponentsInChildren<T>(inactive);
}
template <class T> T* Component::GetComponentInParent(bool inactive) const {
    return gameObject_->GetComponentInParent<T>(inactive);
}

}  // namespace engine
