/*
 * Reads mesh files from the content folder and keeps each good one in a process-wide cache keyed
 * by path. Find picks the file and hands its text to the JSON or OBJ parser; both end in Finish,
 * which checks the arrays against each other and fills in normals and bounds. The first problem
 * stops a parse with one message, and a mesh that failed is not cached, so the next Find reads the
 * file again.
 */
#include "engine/render/MeshLibrary.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Keyed by the file's full path, so a test that moves the content root reads its own files.
std::map<std::string, std::unique_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::unique_ptr<Mesh>> cache;
    return cache;
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The last step of both parsers. The checks come before RecomputeNormals because that method uses
// the indices on positions unchecked. A mesh with no positions and no indices passes.
bool Finish(Mesh& mesh, const std::string& file, std::vector<std::string>& errors) {
    if (mesh.indices.size() % 3 != 0) {
        errors.push_back(file + ": /indices: the count is not a multiple of 3");
        return false;
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= mesh.positions.size()) {
            errors.push_back(file + ": /indices/" + std::to_string(i) + ": index " + std::to_string(mesh.indices[i]) +
                             " is past the " + std::to_string(mesh.positions.size()) + " positions");
            return false;
        }
    }
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size()) {
        errors.push_back(file + ": /normals: not as many as the positions");
        return false;
    }
    if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size()) {
        errors.push_back(file + ": /uvs: not as many as the positions");
        return false;
    }
    if (mesh.normals.empty()) mesh.RecomputeNormals();
    mesh.RecomputeBounds();
    return true;
}

template <int N>
bool ReadVectors(const ordered_json& j, const char* member, std::vector<glm::vec<N, float>>& out,
                 const std::string& file, std::vector<std::string>& errors) {
    // A missing member is no error here and leaves `out` empty, which Finish accepts for normals
    // and uvs. Missing positions fail there only if there are indices.
    auto it = j.find(member);
    if (it == j.end()) return true;
    if (!it->is_array()) {
        errors.push_back(file + ": /" + member + ": expected an array");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        // The length must match exactly, so [0, 1] and [0, 1, 2, 3] are both refused as positions.
        // The loop below stops at the first element that is not a usable number.
        bool good = v.is_array() && v.size() == N;
        glm::vec<N, float> value;
        for (int k = 0; good && k < N; ++k) {
            const std::optional<float> f = FloatNumberOf(v[k]);
            good = f.has_value();
            if (good) value[k] = *f;
        }
        if (!good) {
            errors.push_back(file + ": /" + member + "/" + std::to_string(i) + ": expected " + std::to_string(N) +
                             " numbers that a float holds");
            return false;
        }
        out.push_back(value);
    }
    return true;
}

}  // namespace

std::optional<Mesh> MeshLibrary::ParseJson(const std::string& text, const std::string& file,
                                           std::vector<std::string>& errors) {
    ordered_json j;
    std::string error;
    // The qualifier is needed: inside this member function a plain ParseJson would find the
    // class's own.
    if (!engine::ParseJson(text, j, error)) {
        errors.push_back(file + ": not a JSON object: " + error);
        return std::nullopt;
    }
    if (!j.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return std::nullopt;
    }
    // Unknown members are refused so that a misspelt "normal" is reported instead of being
    // replaced by computed normals.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "positions" && key != "indices" && key != "normals" && key != "uvs") {
            errors.push_back(file + ": /" + key + ": unknown member");
            return std::nullopt;
        }
    }
    Mesh mesh;
    if (!ReadVectors<3>(j, "positions", mesh.positions, file, errors)) return std::nullopt;
    if (!ReadVectors<3>(j, "normals", mesh.normals, file, errors)) return std::nullopt;
    if (!ReadVectors<2>(j, "uvs", mesh.uvs, file, errors)) return std::nullopt;
    if (auto it = j.find("indices"); it != j.end()) {
        if (!it->is_array()) {
            errors.push_back(file + ": /indices: expected an array");
            return std::nullopt;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            // Only numbers parsed as unsigned integers count: -1 and 2.0 are refused here, as is
            // 4294967296, which does not fit 32 bits.
            const std::optional<uint32_t> index = v.is_number_unsigned() ? WholeNumberAs<uint32_t>(v) : std::nullopt;
            if (!index) {
                errors.push_back(file + ": /indices/" + std::to_string(i) + ": expected an index (0 to 4294967295)");
                return std::nullopt;
            }
            mesh.indices.push_back(*index);
        }
    }
    if (!Finish(mesh, file, errors)) return std::nullopt;
    return mesh;
}

std::optional<Mesh> MeshLibrary::ParseObj(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    // One output vertex per distinct (position, uv, normal) triple of the faces.
    std::map<std::tuple<int, int, int>, uint32_t> vertexOf;
    Mesh mesh;
    bool anyNormal = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Returns nullopt so that a caller can report and leave in one statement. The number counts
    // blank and comment lines too, and so matches a text editor.
    auto fail = [&](const std::string& what) {
        errors.push_back(file + ": line " + std::to_string(lineNumber) + ": " + what);
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string kind;
        // A line with nothing but white space yields no word and is skipped like a comment.
        if (!(in >> kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            glm::vec3 v;
            if (!(in >> v.x >> v.y >> v.z)) return fail("expected three numbers");
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            glm::vec2 v;
            if (!(in >> v.x >> v.y)) return fail("expected two numbers");
            uvs.push_back(v);
        } else if (kind == "f") {
            std::vector<uint32_t> corners;
            std::string corner;
            while (in >> corner) {
                // Position, uv and normal in the order of the file. OBJ numbers start at 1, so 0
                // can stand for a part left out: "3//2" gives {3, 0, 2}.
                int idx[3] = {0, 0, 0};
                size_t start = 0;
                // `start` may equal the size: after a trailing slash, as in "3/", the last part is
                // empty and stays 0.
                for (int k = 0; k < 3 && start <= corner.size(); ++k) {
                    size_t slash = corner.find('/', start);
                    std::string part = corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (!part.empty()) {
                        try {
                            idx[k] = std::stoi(part);
                        } catch (...) {
                            return fail("bad face corner \"" + corner + "\"");
                        }
                    }
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                // Counts of what has been read so far, not of the whole file, so a face can only
                // use lines above it.
                const int counts[3] = {static_cast<int>(positions.size()), static_cast<int>(uvs.size()),
                                       static_cast<int>(normals.size())};
                for (int k = 0; k < 3; ++k) {
                    // With 8 positions read, -1 becomes 8 and -8 becomes 1.
                    if (idx[k] < 0) idx[k] = counts[k] + idx[k] + 1;  // relative to the end
                    if (idx[k] > counts[k] || (k == 0 && idx[k] == 0))
                        return fail("face corner \"" + corner + "\" refers past what is defined");
                }
                auto key = std::make_tuple(idx[0], idx[1], idx[2]);
                auto found = vertexOf.find(key);
                // Corners with the same triple share a vertex, while a position used with two
                // normals becomes two. A cube with one normal per face thus ends with 24 vertices,
                // not 8.
                if (found == vertexOf.end()) {
                    uint32_t vertex = static_cast<uint32_t>(mesh.positions.size());
                    mesh.positions.push_back(positions[idx[0] - 1]);
                    // A value is pushed even when the corner has none, which keeps the three
                    // arrays the same length.
                    mesh.uvs.push_back(idx[1] ? uvs[idx[1] - 1] : glm::vec2(0.0f));
                    mesh.normals.push_back(idx[2] ? normals[idx[2] - 1] : glm::vec3(0.0f));
                    anyNormal = anyNormal || idx[2] != 0;
                    found = vertexOf.emplace(key, vertex).first;
                }
                corners.push_back(found->second);
            }
            if (corners.size() < 3) return fail("a face needs three corners");
            // A fan around the first corner that keeps the winding: corners 0 to 4 give (0, 1, 2),
            // (0, 2, 3) and (0, 3, 4). This covers a convex polygon.
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                mesh.indices.push_back(corners[0]);
                mesh.indices.push_back(corners[k]);
                mesh.indices.push_back(corners[k + 1]);
            }
        }
    }
    // Placeholder zeros alone are removed, so that Finish computes smooth normals. If even one
    // vertex had a normal, the array stays as it is.
    if (!anyNormal) mesh.normals.clear();
    if (uvs.empty()) mesh.uvs.clear();
    if (!Finish(mesh, file, errors)) return std::nullopt;
    return mesh;
}

// The cache owns the mesh, so the pointer holds until Clear.
const Mesh* MeshLibrary::Find(const std::string& name, std::vector<std::string>& errors) {
    const fs::path root = Services::ContentRoot();
    for (const char* ext : {".json", ".obj"}) {
        const std::string file = "meshes/" + name + ext;
        const fs::path path = root / file;
        auto cached = Cache().find(path.string());
        // Found before the disk is touched, so a file edited after its first use is not read again
        // until Clear.
        if (cached != Cache().end()) return cached->second.get();
        // An empty name, or one with ".." in it, matches no file and ends in the "no such mesh"
        // error below.
        if (name.empty() || name.find("..") != std::string::npos || !fs::is_regular_file(path)) continue;
        std::string text;
        if (!ReadFile(path, text)) {
            errors.push_back(file + ": cannot be read");
            return nullptr;
        }
        std::optional<Mesh> mesh = std::string(ext) == ".json" ? ParseJson(text, file, errors) : ParseObj(text, file, errors);
        // A .json file that exists but is bad ends the search; the .obj of the same name is not
        // tried in its place.
        if (!mesh) return nullptr;
        auto& slot = Cache()[path.string()];
        slot = std::make_unique<Mesh>(std::move(*mesh));
        return slot.get();
    }
    errors.push_back("meshes/" + name + ": no such mesh (.json or .obj) in the content folder");
    return nullptr;
}

void MeshLibrary::Clear() { Cache().clear(); }

}  // namespace engine
