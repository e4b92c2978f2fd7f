#pragma once
// Named navigation areas. Every triangle a walkable source gives the navmesh carries one; path
// and position queries take an area mask (bit i set: area i may be used; -1: every area).
//
//   0 "Walkable"     ordinary ground
//   1 "NotWalkable"  geometry that blocks agents and is never walked on
//   2 "Jump"         ground reached by a jump, walked on like any other
//   3 to 15          the game's own, from content/navareas.json ({"Water": 3, ...}) when it exists
//
// Sixteen areas at most: the navmesh keeps one bit per area on each polygon.

#include <array>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

class NavAreaTable {
public:
    static constexpr int kCount = 16;
    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;
    static constexpr int kJump = 2;
    static constexpr int kFirstOwn = 3;

    NavAreaTable();

    // Names area `index` (kFirstOwn to 15); false (logged) when out of range or the name is taken.
    bool Define(int index, const std::string& name);
    int NameToArea(const std::string& name) const;  // -1 when no area has that name
    const std::string& AreaToName(int index) const;  // empty when unnamed or out of range
    // Reads "navareas.json" from the content folder when it exists; false (logged) when it is bad.
    bool LoadFromContent();

private:
    std::array<std::string, kCount> names_;
};

class NavAreas {
public:
    // The table of the current content folder, read on first use.
    static const NavAreaTable& Table();
    static int NameToArea(const std::string& name) { return Table().NameToArea(name); }
    // A mask with the bits of the named areas; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
};

// An area by name, as a content field holds it: a name the table does not know refuses the
// content.
struct NavAreaName {
    std::string name = "Walkable";
    int index = NavAreaTable::kWalkable;
};

template <>
struct JsonCodec<NavAreaName> {
    static void Write(const NavAreaName& a, ordered_json& j, JsonWriter&) { j = a.name; }
    static void Read(NavAreaName& a, const ordered_json& j, JsonReader& r);
};

}  // namespace engine
