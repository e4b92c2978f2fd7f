#pragma once
// One registration per component class. In the class body:
//
//     class Chest : public engine::Behaviour {
//         ENGINE_COMPONENT(Chest, engine::Behaviour)
//     public:
//         int tier = 0;
//         engine::Ref<engine::GameObject> lid;
//
//         template <class V> void Fields(V& v) { v("tier", tier); v("lid", lid); }
//
//         static void Bind(engine::ComponentBinding<Chest>& b) {
//             b.Method("Open", &Chest::Open);          // void Open()
//             b.Method("AddCoins", &Chest::AddCoins);  // void AddCoins(int)
//             b.ExecutionOrder(-10);                   // default 0, lower runs first
//         }
//         ...
//     };
//
// The macro registers the class under its name (the "type" of content components) and gives it
// the bridge through which content reading, copying (FieldCopy.h) and calls by name reach it. Fields and Bind
// are both optional. The second argument is the direct base class: a registered base's methods
// are found on the derived class too (a derived class lists its base's fields itself, by calling
// Base::Fields(v) first).
//
// The registration runs at start-up in every program that links the class's code. It also notes
// which of Behaviour's per-frame hooks (Update, FixedUpdate, LateUpdate) the class overrides,
// itself or through a base, so the frame loop visits a behaviour only in the passes it has code
// for; those overrides must be public. Every concrete component class registers: one that
// derives from a registered class without its own ENGINE_COMPONENT cannot be added.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldCopy.h"

namespace engine {

class Behaviour;

// A method callable by name: with no parameter or one.
struct NamedMethod {
    bool takesArgument = false;
    std::string parameterType;  // readable name of the parameter type, for error lines
    // Calls the method; `argument` is null when the caller passed none. Returns false (after
    // logging) when the argument cannot be converted to the parameter.
    std::function<bool(Component&, const std::any* argument)> call;
};

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;  // nearest registered base class, or null
    int executionOrder = 0;               // lower runs first; ties in scene order
    // Whether the class overrides Behaviour's Update, FixedUpdate, LateUpdate (itself or through
    // a base). All false for components that are not behaviours.
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, NamedMethod> methods;  // declared by this class itself

    // The method of that name declared by this class or a registered base; null when none.
    const NamedMethod* FindMethod(const std::string& method) const;
};

class ComponentRegistry {
public:
    // Null when no class registered that name.
    static const ComponentType* Find(const std::string& name);
    static const ComponentType& Add(std::unique_ptr<ComponentType> type);
    static std::vector<std::string> Names();
};

// Converts a by-name argument to a parameter type: the same type, or between the arithmetic
// types and from const char* to std::string. Returns false when it cannot.
template <class A>
bool ConvertArgument(const std::any& in, A& out) {
    if (const A* same = std::any_cast<A>(&in)) {
        out = *same;
        return true;
    }
    if constexpr (std::is_arithmetic_v<A>) {
        if (auto p = std::any_cast<int>(&in)) { out = static_cast<A>(*p); return true; }
        if (auto p = std::any_cast<float>(&in)) { out = static_cast<A>(*p); return true; }
        if (auto p = std::any_cast<double>(&in)) { out = static_cast<A>(*p); return true; }
        if (auto p = std::any_cast<long>(&in)) { out = static_cast<A>(*p); return true; }
        if (auto p = std::any_cast<long long>(&in)) { out = static_cast<A>(*p); return true; }
        if (auto p = std::any_cast<bool>(&in)) { out = static_cast<A>(*p); return true; }
    }
    if constexpr (std::is_same_v<A, std::string>) {
        if (auto p = std::any_cast<const char*>(&in)) { out = *p; return true; }
    }
    return false;
}

void LogBadArgument(const Component& receiver, const std::string& method, const std::string& why);

template <class T>
class ComponentBinding {
public:
    explicit ComponentBinding(ComponentType& type) : type_(type) {}

    void ExecutionOrder(int order) { type_.executionOrder = order; }

    void Method(const std::string& name, void (T::*method)()) {
        NamedMethod m;
        m.call = [method](Component& c, const std::any*) {
            (static_cast<T&>(c).*method)();
            return true;
        };
        type_.methods[name] = std::move(m);
    }

    template <class P>
    void Method(const std::string& name, void (T::*method)(P)) {
        using A = std::remove_cvref_t<P>;
        NamedMethod m;
        m.takesArgument = true;
        m.parameterType = typeid(A).name();
        m.call = [method, name](Component& c, const std::any* argument) {
            if constexpr (std::is_same_v<A, std::any>) {
                (static_cast<T&>(c).*method)(argument ? *argument : std::any());
                return true;
            } else {
                if (!argument || !argument->has_value()) {
                    LogBadArgument(c, name, "it takes an argument and none was given");
                    return false;
                }
                A value{};
                if (!ConvertArgument(*argument, value)) {
                    LogBadArgument(c, name, "the argument is of another type");
                    return false;
                }
                (static_cast<T&>(c).*method)(value);
                return true;
            }
        };
        type_.methods[name] = std::move(m);
    }

private:
    ComponentType& type_;
};

namespace detail {

template <class Base>
const ComponentType* RegisteredBase() {
    if constexpr (requires { Base::StaticType(); }) return &Base::StaticType();
    else return nullptr;
}

template <class T>
const ComponentType& RegisterComponent(const char* name, const ComponentType* base) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->base = base;
    type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // &T::Update has Behaviour's type exactly when no class between overrides it.
        using Hook = void (Behaviour::*)();
        type->hasUpdate = !std::is_same_v<decltype(&T::Update), Hook>;
        type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
        type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
    }
    if constexpr (requires(ComponentBinding<T>& b) { T::Bind(b); }) {
        ComponentBinding<T> binding(*type);
        T::Bind(binding);
    }
    return ComponentRegistry::Add(std::move(type));
}

template <class T, class V>
void VisitFields(T& self, V& visitor) {
    if constexpr (requires { self.Fields(visitor); }) self.Fields(visitor);
}

// Lets the JSON reader walk a class whose field list may be absent.
template <class T>
struct FieldsOf {
    T& self;
    template <class V>
    void Fields(V& v) { VisitFields(self, v); }
};

}  // namespace detail

// Fields that are not content (run-time state) need not be listed; a class without a field
// list reads only "enabled" from content.
#define ENGINE_COMPONENT(Class, BaseClass)                                                          \
public:                                                                                             \
    using EngineRegisteredClass = Class;                                                            \
    static const ::engine::ComponentType& StaticType() {                                            \
        static const ::engine::ComponentType& type =                                                \
            ::engine::detail::RegisterComponent<Class>(#Class, ::engine::detail::RegisteredBase<BaseClass>()); \
        return type;                                                                                \
    }                                                                                               \
    const ::engine::ComponentType* type() const override { return &StaticType(); }                  \
    void WriteFields(::engine::JsonWriter& w) override { ::engine::detail::VisitFields(*this, w); } \
    void ReadFields(::engine::JsonReader& r, const ::engine::ordered_json& j) override {            \
        ::engine::detail::FieldsOf<Class> fields{*this};                                            \
        r.ReadRecord(fields, j);                                                                    \
    }                                                                                               \
    void CopyFieldsTo(::engine::Component& copy, ::engine::FieldCopy& fields) const override {      \
        ::engine::detail::FieldsOf<Class> from{const_cast<Class&>(*this)};                          \
        ::engine::detail::FieldsOf<Class> to{static_cast<Class&>(copy)};                            \
        fields.Record(from, to);                                                                    \
    }                                                                                               \
                                                                                                    \
private:                                                                                            \
    static inline const ::engine::ComponentType* engineRegistered_ = &StaticType();                 \
                                                                                                    \
public:

}  // namespace engine
