/*
 * Maps navigation area names to indices and masks. Each content root gets one table, which starts
 * with the built-in names, takes the game's own from navareas.json on first use and is then handed
 * out read-only. GetMask and the JSON reader look names up in that table, so which names they know
 * depends on the content root at the time of the call.
 */
#include "engine/navigation/NavAreas.h"

#include <filesystem>
#include <map>

#include "engine/assets/TextAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

NavAreaTable::NavAreaTable() {
    names_[kWalkable] = "Walkable";
    names_[kNotWalkable] = "NotWalkable";
    names_[kJump] = "Jump";
}

bool NavAreaTable::Define(int index, const std::string& name) {
    if (index < kFirstOwn || index >= kCount) {
        LogError(Format("navigation area {0} is out of range ({1} to {2})",
                        {std::to_string(index), std::to_string(kFirstOwn), std::to_string(kCount - 1)}));
        return false;
    }
    int existing = NameToArea(name);
    // Giving an area the name it already has is accepted, and a new name replaces the old one.
    if (name.empty() || (existing >= 0 && existing != index)) {
        LogError(Format("navigation area name \"{0}\" is empty or already area {1}", {name, std::to_string(existing)}));
        return false;
    }
    names_[index] = name;
    return true;
}

int NavAreaTable::NameToArea(const std::string& name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& NavAreaTable::AreaToName(int index) const {
    static const std::string none;
    if (index < 0 || index >= kCount) return none;
    return names_[index];
}

bool NavAreaTable::LoadFromContent() {
    std::error_code error;
    // The file is optional: no file counts as success and leaves the built-in names.
    if (!std::filesystem::is_regular_file(Services::ContentRoot() / "navareas.json", error)) return true;
    std::optional<std::string> text = TextAssets::Load("navareas.json");
    if (!text) return false;
    ordered_json j = ordered_json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        LogError("navareas.json: expected an object of area names and numbers");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_number_integer()) {
            LogError(Format("navareas.json: /{0}: expected an area number", {it.key()}));
            ok = false;
            continue;
        }
        // Define stands first so that it still runs after an earlier entry failed.
        ok = Define(it.value().get<int>(), it.key()) && ok;
    }
    return ok;
}

const NavAreaTable& NavAreas::Table() {
    // Keyed by the content folder, so a test that moves the content root reads its own file.
    static std::map<std::filesystem::path, NavAreaTable> tables;
    const std::filesystem::path root = Services::ContentRoot();
    auto found = tables.find(root);
    if (found != tables.end()) return found->second;
    // Entries of a std::map stay in place as others are added, so references handed out earlier
    // remain valid. The table is kept even when loading fails, with the names that were accepted.
    NavAreaTable& table = tables[root];
    table.LoadFromContent();
    return table;
}

int NavAreas::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const std::string& name : names) {
        int area = NameToArea(name);
        // Walkable (0) and Jump (2) give 1 | 4 = 5.
        if (area >= 0) mask |= 1 << area;
    }
    return mask;
}

void JsonCodec<NavAreaName>::Read(NavAreaName& a, const ordered_json& j, JsonReader& r) {
    if (!j.is_string()) {
        r.Error("expected a navigation area name");
        return;
    }
    const std::string name = j.get<std::string>();
    int index = NavAreas::NameToArea(name);
    if (index < 0) {
        r.Error("no navigation area is named \"" + name + "\"");
        return;
    }
    a.name = name;
    a.index = index;
}

}  // namespace engine
