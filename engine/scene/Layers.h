#pragma once
// Named layers: 32 slots, each with a name or empty. Slot 0 is "Default". A world reads
// content/layers.json ({"Player": 8, ...}) when it starts, if the file exists.

#include <array>
#include <initializer_list>
#include <string>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable() { names_[0] = "Default"; }

    // Names slot `index` (0 to 31); false (logged) when out of range or the name is taken.
    bool Define(int index, const std::string& name);
    int NameToLayer(const std::string& name) const;  // -1 when no slot has that name
    const std::string& LayerToName(int index) const;  // empty when unnamed or out of range
    // Reads "layers.json" from the content folder when it exists; false (logged) when it is bad.
    bool LoadFromContent();

private:
    std::array<std::string, kCount> names_;
};

// The current world's table.
class Layers {
public:
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int index);
    // A mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
