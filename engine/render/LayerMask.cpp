/*
 * Converts a layer mask to and from JSON, using the current world's layer table to match names
 * with bits. Numbers need no world, but a list holding any name does.
 */
#include "engine/render/LayerMask.h"

#include "engine/scene/World.h"

namespace engine {

// Written as names where every set layer has one, so content stays readable; as bits otherwise.
void JsonCodec<LayerMask>::Write(const LayerMask& m, ordered_json& j, JsonWriter&) {
    World* world = World::CurrentOrNull();
    ordered_json names = ordered_json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!m.Contains(layer)) continue;
        const std::string name = world ? world->layers().LayerToName(layer) : std::string();
        if (name.empty()) {
            // One unnamed layer turns the whole mask into a number, dropping the names gathered so
            // far; without a world this happens at the first set layer. An empty mask is written
            // as an empty list.
            j = m.bits;
            return;
        }
        names.push_back(name);
    }
    j = names;
}

void JsonCodec<LayerMask>::Read(LayerMask& m, const ordered_json& j, JsonReader& r) {
    if (j.is_number()) {
        if (std::optional<uint32_t> bits = WholeNumberAs<uint32_t>(j)) m.bits = *bits;
        else r.Error("expected layer bits from 0 to 4294967295, not " + j.dump());
        return;
    }
    if (!j.is_array()) {
        r.Error("expected a list of layer names or an integer");
        return;
    }
    World* world = World::CurrentOrNull();
    // Collected apart from m, so an unknown name halfway through leaves the old mask whole. It
    // starts at 0 because a new LayerMask holds every layer.
    LayerMask read;
    read.bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const int layer = j[i].is_string() && world ? world->layers().NameToLayer(j[i].get<std::string>()) : -1;
        if (layer < 0) {
            r.Error("/" + std::to_string(i) + ": unknown layer " + j[i].dump());
            return;
        }
        read.Set(layer, true);
    }
    m = read;
}

}  // namespace engine
