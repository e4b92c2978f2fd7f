#pragma once
// The JSON form of object trees, shared by scene files and template files, and the copy of a
// built tree (a live object, or a template's prototype) that Instantiate makes without JSON.
//
//     {"id": 3, "name": "Chest", "tag": "Untagged", "layer": "Default", "active": true,
//      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "Chest", "enabled": true, "fields": {"tier": 2, "lid": 4}}],
//      "children": [{"id": 4, "name": "Lid"}]}
//
// Every member is optional. `rotation` is Euler degrees. A field that references an object or a
// component holds the referenced object's `id` (or null); a template field holds the template's
// name. A scene file is {"objects": [ ...trees... ]}; a template file is one tree.
//
// Reading is strict: text that does not parse, an unknown member, component type or field, a
// value of the wrong kind, an unknown layer name, a duplicate id or an id nothing has is an error
// that names the file and the JSON path, and nothing of the content is kept.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class World;
class GameObject;

// Objects built from content but not yet in a world: no hook has run.
struct StagedContent {
    StagedContent();
    ~StagedContent();
    StagedContent(StagedContent&&) noexcept;
    StagedContent& operator=(StagedContent&&) noexcept;

    std::vector<std::unique_ptr<GameObject>> objects;  // every object, depth first, parents first
    std::vector<GameObject*> roots;                    // top-level objects in content order
};

class ContentBuilder {
public:
    // Levels of children an object tree may nest (a root and its children are 2). Deeper content
    // is refused; the first area nests 6.
    static constexpr int kMaxObjectDepth = 100;

    // Parses JSON text (see ParseJson); a failure appends "file: parse error at line L, column C: what".
    static bool Parse(const std::string& text, const std::string& file, ordered_json& out,
                      std::vector<std::string>& errors);
    // A scene: {"objects": [...]}. On failure `out` is left empty and every error is appended as
    // "file: /json/path: what".
    static bool BuildScene(World& world, const ordered_json& scene, const std::string& file, StagedContent& out,
                           std::vector<std::string>& errors);
    // One object tree: a template.
    static bool BuildTree(World& world, const ordered_json& tree, const std::string& file, StagedContent& out,
                          std::vector<std::string>& errors);
    // A copy of `root` with its children, as staged objects of `world`: names, tags, layers,
    // active flags, local transforms, components with their enabled flags and listed fields
    // (FieldCopy.h). References into the tree point into the copy, others stay.
    static void CopyTree(World& world, const GameObject& root, StagedContent& out);

private:
    class Build;
};

}  // namespace engine
