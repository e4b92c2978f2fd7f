#pragma once
// A template by name: content/templates/<name>.json holds one object tree that the game copies
// with Instantiate. Written in content as the name, or null for none.

#include <string>

#include "engine/core/Fields.h"

namespace engine {

struct TemplateRef {
    std::string name;  // empty: no template
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <>
struct JsonCodec<TemplateRef> {
    static void Write(const TemplateRef& v, ordered_json& j, JsonWriter&) {
        if (v.name.empty()) j = nullptr;
        else j = v.name;
    }
    static void Read(TemplateRef& v, const ordered_json& j, JsonReader& r) {
        if (j.is_null()) {
            v.name.clear();
        } else if (j.is_string()) {
            v.name = j.get<std::string>();
            if (!v.name.empty() && r.refs()) r.refs()->CheckTemplate(v.name, r);
        } else {
            r.Error("expected a template name or null");
        }
    }
};

}  // namespace engine
