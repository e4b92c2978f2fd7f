#pragma once
// A set of layers, one bit per layer (bit n: layer n). In content it is a list of layer names,
// ["Default", "Water"], or an integer of bits; an unknown layer name is an error at its place.

#include <cstdint>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;  // every layer unless content says otherwise

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    void Set(int layer, bool on) {
        if (layer < 0 || layer >= 32) return;
        if (on) bits |= 1u << layer;
        else bits &= ~(1u << layer);
    }
};

template <>
struct JsonCodec<LayerMask> {
    static void Write(const LayerMask& m, ordered_json& j, JsonWriter& w);
    static void Read(LayerMask& m, const ordered_json& j, JsonReader& r);
};

}  // namespace engine
