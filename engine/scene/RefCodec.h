#pragma once
// How a Ref<T> field is written in content: the id of the referenced object (a component
// reference names its object, and reads back as that object's first component of the field's
// type), or null for none. Without a RefContext (saved records) a reference writes null.

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
struct JsonCodec<Ref<T>> {
    static void Write(const Ref<T>& v, ordered_json& j, JsonWriter& w) {
        T* target = v.get();
        if (!target || !w.refs()) {
            j = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) j = w.refs()->IdOf(*target);
        else j = w.refs()->IdOf(target->gameObject());
    }
    static void Read(Ref<T>& v, const ordered_json& j, JsonReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!r.refs()) {
            r.Error("an object reference cannot be read here");
            return;
        }
        GameObject* object = r.refs()->Resolve(j, r);
        if (!object) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = object;
        } else {
            T* component = object->GetComponent<T>();
            if (!component) {
                r.Error("the object " + j.dump() + " (\"" + object->name() + "\") has no component of the field's type");
                return;
            }
            v = component;
        }
    }
};

}  // namespace engine
