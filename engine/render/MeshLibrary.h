#pragma once
// Meshes from content/meshes/ by name. A name is looked up as NAME.json, then NAME.obj:
//
//   NAME.json  {"positions": [[x, y, z], ...], "indices": [a, b, c, ...],
//               "normals": [[x, y, z], ...], "uvs": [[u, v], ...]}   (normals and uvs optional)
//   NAME.obj   Wavefront text: v, vt, vn and f lines (polygons are fanned into triangles; other
//              lines are ignored)
//
// Triangles wind as Mesh.h says (clockwise seen from the side they face). A mesh without normals
// gets smooth ones. A file that does not parse, or an index out of range, is refused: the errors
// name the file and the place.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
public:
    // The mesh of that name, read on first use and kept; null when it is missing or bad, with
    // the reasons appended to `errors` (each "meshes/NAME.ext: place: what").
    static const Mesh* Find(const std::string& name, std::vector<std::string>& errors);
    // Forgets every mesh read (tests that switch content roots).
    static void Clear();

    static std::optional<Mesh> ParseJson(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors);
    static std::optional<Mesh> ParseObj(const std::string& text, const std::string& file,
                                        std::vector<std::string>& errors);
};

}  // namespace engine
