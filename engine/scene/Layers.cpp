/*
 * Keeps a fixed table of layer names, fills it from a JSON file, and turns names into numbers and
 * bit masks. LoadFromContent passes each whole-number entry through Define, which refuses bad
 * slots and taken names, so a name leads to at most one slot. The static calls ask the world that
 * is current at that moment, so the same name can give another number once the world changes.
 */
#include "engine/scene/Layers.h"

#include <filesystem>

#include "engine/assets/TextAssets.h"
#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/World.h"

namespace engine {

bool LayerTable::Define(int index, const std::string& name) {
    if (index < 0 || index >= kCount) {
        LogError(Format("layer {0} is out of range (0 to 31)", {std::to_string(index)}));
        return false;
    }
    // The empty name gives -1 here, so it is never taken, and defining a slot as "" clears it.
    // Repeating a slot's own name passes too.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        LogError(Format("layer name \"{0}\" is already layer {1}", {name, std::to_string(existing)}));
        return false;
    }
    names_[index] = name;
    return true;
}

int LayerTable::NameToLayer(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int index) const {
    static const std::string none;
    if (index < 0 || index >= kCount) return none;
    return names_[index];
}

bool LayerTable::LoadFromContent() {
    std::error_code error;
    // Having no file counts as success and leaves the table as it was.
    if (!std::filesystem::is_regular_file(Services::ContentRoot() / "layers.json", error)) return true;
    std::optional<std::string> text = TextAssets::Load("layers.json");
    if (!text) return false;
    ordered_json j;
    std::string parseError;
    if (!ParseJson(*text, j, parseError)) {
        LogError("layers.json: expected an object of layer names and numbers (" + parseError + ")");
        return false;
    }
    if (!j.is_object()) {
        LogError("layers.json: expected an object of layer names and numbers");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::optional<int> index = WholeNumberAs<int>(it.value());
        if (!it.value().is_number_integer() || !index) {
            LogError(Format("layers.json: /{0}: expected a layer number", {it.key()}));
            ok = false;
            continue;
        }
        // Define stands left of && so that it still runs after an earlier entry failed: good
        // entries are kept and each bad one is logged.
        ok = Define(*index, it.key()) && ok;
    }
    return ok;
}

int Layers::NameToLayer(const std::string& name) { return World::Current().layers().NameToLayer(name); }

std::string Layers::LayerToName(int index) { return World::Current().layers().LayerToName(index); }

int Layers::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const std::string& name : names) {
        int layer = NameToLayer(name);
        // Layers 0 and 8 give 1 | 256 = 257. Layer 31 sets the sign bit, so a valid mask can be
        // negative.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
