#pragma once
// Which mesh an object draws: a built-in shape by name ("Box", "Sphere", "Capsule",
// "Cylinder", "Plane"; see Primitives.h) or a mesh from content/meshes/ (see MeshLibrary), or
// one built in code. Content:
//
//   {"type": "MeshFilter", "fields": {"mesh": "Sphere"}}
//   {"type": "MeshFilter", "fields": {"mesh": "Rock"}}      content/meshes/Rock.json or .obj
//
// A name that is neither a shape nor a readable mesh file refuses the content, naming the file.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// A mesh by name, as a field holds it: resolved when it is read.
struct MeshName {
    std::string name = "Box";
    const Mesh* mesh = nullptr;  // the content mesh; null for a built-in shape
    PrimitiveType primitive = PrimitiveType::Box;
};

// "Box" … "Plane"; nothing for any other name.
std::optional<PrimitiveType> FindPrimitive(const std::string& name);

template <>
struct JsonCodec<MeshName> {
    static void Write(const MeshName& m, ordered_json& j, JsonWriter&) { j = m.name; }
    static void Read(MeshName& m, const ordered_json& j, JsonReader& r);
};

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    MeshName mesh;

    template <class V> void Fields(V& v) { v("mesh", mesh); }

    // The mesh drawn: the one set in code, else the content mesh, else the built-in shape.
    const Mesh& sharedMesh() const;
    // Switches to a shape or a content mesh by name; false (logged) when the name is neither.
    bool SetMesh(const std::string& name);
    // A mesh built in code (water, combined meshes). The filter keeps it; edit it through
    // editableMesh() and call MarkChanged on it so the window uploads it again.
    void SetMesh(Mesh built);
    Mesh* editableMesh() { return built_.get(); }

private:
    // Null when the mesh comes from a name. A copy of the object (Instantiate) copies the fields
    // only, so it draws the named mesh until its own code builds one.
    std::unique_ptr<Mesh> built_;
};

}  // namespace engine
