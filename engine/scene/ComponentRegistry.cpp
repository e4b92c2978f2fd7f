/*
 * Keeps the program-wide table of component types by name, which the static initialisers of
 * ENGINE_COMPONENT fill and lookups by name read. Entries are never removed, so the pointers
 * handed out, including each type's base link, can be kept while the program runs.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// A function-local static, because registrations run during static initialisation and the table
// must exist at the first one, whichever source file that comes from.
std::map<std::string, std::unique_ptr<ComponentType>>& Types() {
    static std::map<std::string, std::unique_ptr<ComponentType>> types;
    return types;
}

}  // namespace

const NamedMethod* ComponentType::FindMethod(const std::string& method) const {
    // Walks from the class towards its bases, so a derived class's method hides a base's method of
    // the same name.
    for (const ComponentType* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto& types = Types();
    auto it = types.find(type->name);
    if (it != types.end()) {
        // Two classes under one name: content could not tell them apart. The first one keeps it.
        LogError(Format("component type \"{0}\" is registered twice", {type->name}));
        // StaticType() of the second class keeps a reference to its type, so the type must stay
        // alive even though Find never returns it.
        static std::vector<std::unique_ptr<ComponentType>> shadowed;
        shadowed.push_back(std::move(type));
        return *shadowed.back();
    }
    const ComponentType& added = *type;
    types.emplace(added.name, std::move(type));
    return added;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

void LogBadArgument(const Component& receiver, const std::string& method, const std::string& why) {
    LogError(Format("call of \"{0}\" on \"{1}\" refused: {2}", {method, receiver.name(), why}));
}

}  // namespace engine
