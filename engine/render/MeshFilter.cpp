/*
 * Turns a mesh name into either a built-in shape or a pointer into MeshLibrary's cache, both when
 * content is read and when code switches meshes. Both paths go through Resolve, and sharedMesh
 * then picks what to draw without looking any name up again.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::optional<PrimitiveType> FindPrimitive(const std::string& name) {
    if (name == "Box") return PrimitiveType::Box;
    if (name == "Sphere") return PrimitiveType::Sphere;
    if (name == "Capsule") return PrimitiveType::Capsule;
    if (name == "Cylinder") return PrimitiveType::Cylinder;
    if (name == "Plane") return PrimitiveType::Plane;
    return std::nullopt;
}

namespace {

// Shapes are tried first, so a content file called Box is not reached. `out` is written only on
// success: a failed lookup leaves the caller's previous mesh in place.
bool Resolve(const std::string& name, MeshName& out, std::vector<std::string>& errors) {
    MeshName m;
    m.name = name;
    if (std::optional<PrimitiveType> p = FindPrimitive(name)) {
        m.primitive = *p;
    } else {
        m.mesh = MeshLibrary::Find(name, errors);
        if (!m.mesh) return false;
    }
    out = m;
    return true;
}

}  // namespace

void JsonCodec<MeshName>::Read(MeshName& m, const ordered_json& j, JsonReader& r) {
    if (!j.is_string()) {
        r.Error("expected a mesh name");
        return;
    }
    std::vector<std::string> errors;
    if (!Resolve(j.get<std::string>(), m, errors))
        for (const std::string& e : errors) r.Error(e);
}

const Mesh& MeshFilter::sharedMesh() const {
    if (built_) return *built_;
    if (mesh.mesh) return *mesh.mesh;
    return PrimitiveMesh(mesh.primitive);
}

bool MeshFilter::SetMesh(const std::string& name) {
    std::vector<std::string> errors;
    if (!Resolve(name, mesh, errors)) {
        for (const std::string& e : errors) LogError("MeshFilter on \"" + gameObject().name() + "\": " + e);
        return false;
    }
    // A built mesh takes precedence in sharedMesh, so it has to go before the named one can show.
    // After a failed lookup it stays.
    built_.reset();
    return true;
}

void MeshFilter::SetMesh(Mesh built) {
    built_ = std::make_unique<Mesh>(std::move(built));  // `mesh` keeps its name for copies
}

}  // namespace engine
