/*
 * Loads and edits a bit table of which of the 32 layers meet. LoadFromContent fetches the file's
 * text and hands it to Read, which fills a fresh matrix and takes it over only when no error
 * turned up. Read leaves its errors to the caller, and LoadFromContent logs them. The file's pairs
 * and calls at run time both go through SetCollide, which keeps the table symmetric.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <filesystem>

#include "engine/assets/TextAssets.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneContent.h"

namespace engine {

bool LayerCollisionMatrix::SetCollide(int layer1, int layer2, bool collide) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        LogError(Format("layer collision {0} and {1}: layers are 0 to 31", {std::to_string(layer1), std::to_string(layer2)}));
        return false;
    }
    // Both rows are written so that Collide gives the same answer in either order: layers 3 and 5
    // use bit 5 of row 3 and bit 3 of row 5. For a layer with itself the two lines touch the same
    // bit.
    if (collide) {
        rows_[layer1] |= 1u << layer2;
        rows_[layer2] |= 1u << layer1;
    } else {
        rows_[layer1] &= ~(1u << layer2);
        rows_[layer2] &= ~(1u << layer1);
    }
    return true;
}

bool LayerCollisionMatrix::Read(const std::string& text, const LayerTable& layers, std::vector<std::string>& errors) {
    // `errors` may hold the caller's earlier lines, so success is judged by whether it grew.
    const std::size_t before = errors.size();
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(std::string(kContentFile) + ": " + where + ": " + what);
    };
    ordered_json j;
    if (!ContentBuilder::Parse(text, kContentFile, j, errors)) return false;
    if (!j.is_object()) {
        error("/", "expected {\"ignoreLayerCollisions\": [[layer, layer], ...]}");
        return false;
    }
    // Starts with every pair meeting, so a successful read replaces earlier settings and does not
    // add to them.
    LayerCollisionMatrix read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "ignoreLayerCollisions") {
            error("/" + it.key(), "unknown member");
            continue;
        }
        const ordered_json& pairs = it.value();
        if (!pairs.is_array()) {
            error("/ignoreLayerCollisions", "expected a list of [layer, layer] pairs");
            continue;
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string at = "/ignoreLayerCollisions/" + std::to_string(i);
            const ordered_json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) {
                error(at, "expected a pair of layer names");
                continue;
            }
            int layer[2] = {-1, -1};
            // An entry that is not a string keeps -1 and is reported like an unknown name. Both
            // entries are looked at, so a pair with two bad names gives two errors.
            for (int k = 0; k < 2; ++k) {
                if (pair[k].is_string()) layer[k] = layers.NameToLayer(pair[k].get<std::string>());
                if (layer[k] < 0) error(at + "/" + std::to_string(k), "unknown layer " + pair[k].dump());
            }
            if (layer[0] >= 0 && layer[1] >= 0) read.SetCollide(layer[0], layer[1], false);
        }
    }
    if (errors.size() != before) return false;
    *this = read;
    return true;
}

bool LayerCollisionMatrix::LoadFromContent(const LayerTable& layers) {
    std::error_code missing;
    // The error_code overload reports a failure as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(Services::ContentRoot() / kContentFile, missing)) return true;
    std::optional<std::string> text = TextAssets::Load(kContentFile);
    if (!text) return false;
    std::vector<std::string> errors;
    if (Read(*text, layers, errors)) return true;
    for (const std::string& e : errors) LogError(e);
    LogError(Format("{0} refused: every layer meets every layer", {kContentFile}));
    return false;
}

}  // namespace engine
