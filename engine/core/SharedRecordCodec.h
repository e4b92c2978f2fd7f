#pragma once
// A record held by shared pointer (a running task that its starter keeps to kill it later) is
// written as the record itself, or null when empty; reading makes a new record.

#include <memory>

#include "engine/core/Fields.h"

namespace engine {

template <class T>
struct JsonCodec<std::shared_ptr<T>, std::enable_if_t<HasFields<T>>> {
    static void Write(const std::shared_ptr<T>& v, ordered_json& j, JsonWriter& w) {
        if (v) JsonCodec<T>::Write(*v, j, w);
        else j = nullptr;
    }
    static void Read(std::shared_ptr<T>& v, const ordered_json& j, JsonReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto value = std::make_shared<T>();
        JsonCodec<T>::Read(*value, j, r);
        v = std::move(value);
    }
};

}  // namespace engine
