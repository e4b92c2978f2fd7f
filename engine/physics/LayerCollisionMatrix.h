#pragma once
// Which pairs of layers meet: colliders on two layers that do not meet pass through each other
// and do not trigger each other. Every pair meets unless told otherwise. Content reads it from
// content/physics.json, next to layers.json (whose names it uses):
//
//   {"ignoreLayerCollisions": [["Player", "Pickup"], ["Pickup", "Pickup"]]}
//
// A file that is bad (not JSON, an unknown member, a pair that is not two layer names, a layer
// layers.json does not name) is refused whole: every error is logged with the file and place,
// and every pair meets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class LayerTable;

class LayerCollisionMatrix {
public:
    static constexpr const char* kContentFile = "physics.json";

    bool Collide(int layer1, int layer2) const {
        if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return true;
        return (rows_[layer1] >> layer2) & 1u;
    }
    // Symmetric: (a, b) and (b, a) are one pair. False (logged) for a layer outside 0 to 31.
    bool SetCollide(int layer1, int layer2, bool collide);
    void CollideAll() { rows_.fill(0xFFFFFFFFu); }

    // Reads `text` (the file's content) against `layers`. On success the matrix is replaced
    // and true returned; otherwise the matrix is left as it was and `errors` holds
    // "physics.json: /json/path: what" lines.
    bool Read(const std::string& text, const LayerTable& layers, std::vector<std::string>& errors);
    // Reads content/physics.json when it exists (no file: every pair meets). False (logged)
    // when it is bad.
    bool LoadFromContent(const LayerTable& layers);

private:
    std::array<std::uint32_t, 32> rows_ = MakeAll();  // bit b of row a: layers a and b meet
    static std::array<std::uint32_t, 32> MakeAll() {
        std::array<std::uint32_t, 32> all{};
        all.fill(0xFFFFFFFFu);
        return all;
    }
};

}  // namespace engine
