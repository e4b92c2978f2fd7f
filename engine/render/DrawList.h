#pragma once
// Everything one frame draws, gathered by the scene and handed to the window's renderer.
// It is plain data: a headless run can fill one and tests can read it without a window.
//
// Order of drawing: opaque meshes, transparent meshes, particles, lines and trails, then the
// UI items on top in the order they were added (later ones over earlier ones).

#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace engine {

struct MeshItem {
    // The mesh to draw; when null, the built-in `primitive`. A mesh drawn by pointer must live
    // until the frame is drawn.
    const Mesh* mesh = nullptr;
    PrimitiveType primitive = PrimitiveType::Box;
    Material material;
    glm::mat4 model{1.0f};
    int layer = 0;              // 0..31, tested against the camera's culling mask
    bool castShadows = true;
    bool outline = false;       // the highlight: a coloured rim drawn around the silhouette
    glm::vec4 outlineColor{1.0f, 0.85f, 0.2f, 1.0f};

    const Mesh& resolvedMesh() const { return mesh ? *mesh : PrimitiveMesh(primitive); }
};

// One particle, drawn as a soft round quad facing the camera.
struct ParticleQuad {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // world units, the quad's side
    glm::vec4 color{1.0f};
};

// A line or trail through `points`, as a camera-facing strip. Width and colour run from the
// first point's values to the last's (a trail thins and fades toward its tail).
struct LineStrip {
    std::vector<glm::vec3> points;  // two or more to draw anything
    float width = 0.1f;             // world units at the first point
    float endWidth = -1.0f;         // at the last point; negative means the same as `width`
    glm::vec4 color{1.0f};
    glm::vec4 endColor{-1.0f};      // negative alpha means the same as `color`
};

// Screen-space UI. Coordinates are pixels from the bottom-left corner of the screen.
struct UiRect {
    glm::vec2 position{0.0f};  // bottom-left corner
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};     // alpha blends; it multiplies the texture when there is one
    std::string texture;       // empty for a flat colour
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct UiText {
    std::string text;           // UTF-8 with rich-text tags (<color>, <b>, <size>); '\n' breaks lines
    glm::vec2 position{0.0f};   // bottom-left corner of the box the text is aligned in
    glm::vec2 size{0.0f};
    float fontSize = 24.0f;     // pixels, for runs without their own <size>
    glm::vec4 color{1.0f};      // for runs without their own <color>; its alpha fades all runs
    TextAlign align = TextAlign::UpperLeft;
};

using UiItem = std::variant<UiRect, UiText>;

struct DrawList {
    CameraView camera;
    DirectionalLight light;
    std::vector<MeshItem> meshes;
    std::vector<ParticleQuad> particles;
    std::vector<LineStrip> lines;
    std::vector<UiItem> ui;

    // Empties the item lists for the next frame; camera and light stay.
    void Clear();
    MeshItem& AddPrimitive(PrimitiveType type, const Material& material, const glm::mat4& model, int layer = 0);
    MeshItem& AddMesh(const Mesh& mesh, const Material& material, const glm::mat4& model, int layer = 0);
    void AddRect(const UiRect& rect) { ui.emplace_back(rect); }
    void AddText(const UiText& text) { ui.emplace_back(text); }

    // The mesh items the camera's culling mask lets through, in list order.
    std::vector<const MeshItem*> VisibleMeshes() const;
};

}  // namespace engine
