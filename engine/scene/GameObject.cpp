/*
 * Implements the parts of a GameObject that need its World or the component registry: creation,
 * activation, attaching components, calls by name and scene-wide searches. Both ways of adding a
 * component meet in AttachComponent, which takes ownership and tells the World only if the object
 * is already registered there. Searches and Create work on the current World, while activation
 * uses the object's own.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// One counter for all objects and worlds, so a component attached later has a higher serial
// wherever it lives.
std::uint64_t g_nextComponentSerial = 1;
}  // namespace

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
    // The Transform never passes through AttachComponent, so its owner and serial are set here,
    // ahead of any other component of the object.
    transform_.gameObject_ = this;
    transform_.serial_ = g_nextComponentSerial++;
}

GameObject::~GameObject() = default;

std::uint64_t GameObject::NextComponentSerial() { return g_nextComponentSerial++; }

GameObject* GameObject::Create(const std::string& name) { return World::Current().CreateGameObject(name); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) {
        LogError(Format("\"{0}\": layer {1} is out of range (0 to 31)", {name_, std::to_string(layer)}));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside the world only the flag changes; no hooks run.
    if (!inWorld_) return;
    std::vector<GameObject*> on, off;
    // RefreshActive sorts the affected objects into the two lists, and those going off are
    // disabled before those coming on are woken.
    world_->RefreshActive(*this, on, off);
    world_->DisableObjects(off);
    world_->AwakeAndEnable(on);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner, serial and list entry are all in place before the World hears of the component,
    // because its Awake may run inside that call and use transform() or GetComponent.
    c->gameObject_ = this;
    c->serial_ = NextComponentSerial();
    components_.push_back(std::move(component));
    if (inWorld_) world_->AttachRuntimeComponent(*this, *c);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        LogError(Format("AddComponent on \"{0}\": no component type is named \"{1}\"", {name_, typeName}));
        return nullptr;
    }
    std::unique_ptr<Component> owned = type->create();
    Component* c = owned.get();
    AttachComponent(std::move(owned));
    return c;
}

void GameObject::SendMessage(const std::string& method, const std::any& argument) const {
    // Copied: a receiver may add components.
    std::vector<Component*> receivers;
    // The components themselves do not move when components_ grows, so these pointers survive an
    // addition. A component added during the send does not get this message.
    for (const auto& c : components_) receivers.push_back(c.get());
    bool anyReceiver = false;
    for (Component* c : receivers) {
        const ComponentType* type = c->type();
        const NamedMethod* m = type ? type->FindMethod(method) : nullptr;
        if (!m) continue;
        // Set even if the call then refuses its argument: that failure logs its own line, and the
        // "no component" error below would be untrue.
        anyReceiver = true;
        // When the sender gave no argument, a receiver that takes one gets a pointer to an empty
        // std::any, which it refuses unless its parameter is std::any itself.
        m->call(*c, m->takesArgument ? &argument : nullptr);
    }
    if (!anyReceiver)
        LogError(Format("SendMessage \"{0}\" to \"{1}\": no component of it declares that method", {method, name_}));
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.name_ == name) found = &go;
        // False ends the walk at the first match; going on would let a later object of the same
        // name replace it.
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.tag_ == tag) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        if (go.tag_ == tag) found.push_back(&go);
        // Always true, so the walk goes on and collects every match.
        return true;
    });
    return found;
}

}  // namespace engine
