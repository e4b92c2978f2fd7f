#pragma once
// Everything one frame draws, gathered by the scene and handed to the window's renderer.
// It is plain data: a headless run can fill one and tests can read it without a window.
//
// Order of drawing: opaque meshes, transparent meshes, particles, lines and trails, then the
// UI items on top in the order they were added (later ones over earlier ones), each cut to its
// clip rectangle when it has one.

#include <optional>
#include <string>
#include <utility>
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

// A scissor rectangle in screen pixels: the part of an item outside it is not drawn. A pixel is
// inside when its centre is.
struct UiClip {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    friend bool operator==(const UiClip&, const UiClip&) = default;
};

struct UiRect {
    UiRect() = default;
    UiRect(glm::vec2 position_, glm::vec2 size_, glm::vec4 color_ = glm::vec4(1.0f), std::string texture_ = {})
        : position(position_), size(size_), color(color_), texture(std::move(texture_)) {}

    glm::vec2 position{0.0f};  // bottom-left corner
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};     // alpha blends; it multiplies the texture when there is one
    // A texture registered with the window by this name, else the sprite
    // content/sprites/NAME.png; empty for a flat colour. A name that is neither draws the colour.
    std::string texture;
    glm::vec2 uvMin{0.0f};     // the part of the texture over the rect (0..1, v up)
    glm::vec2 uvMax{1.0f};
    // 1 draws the whole rect; below 1, only the sweep clockwise from the top (12 o'clock) about
    // the rect's centre through radialFill × 360° (a Radial360 fill); 0 draws nothing.
    float radialFill = 1.0f;
    // 0..1: how far the drawn pixels (colour × texture) are pulled toward their grey (0.299 r +
    // 0.587 g + 0.114 b), the UI's greyscale effect.
    float greyscale = 0.0f;
    std::optional<UiClip> clip;  // none: drawn whole
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label. Lines break at '\n' and wrap at the box's width (between words; a word wider than the
// box breaks where the box ends); each line is aligned on its own. Text taller than its box runs
// on past it and is still drawn.
struct UiText {
    std::string text;           // UTF-8 with rich-text tags (<color>, <b>, <size>)
    glm::vec2 position{0.0f};   // bottom-left corner of the box the text is aligned in
    glm::vec2 size{0.0f};       // a width of 0 or less never wraps
    float fontSize = 24.0f;     // pixels, for runs without their own <size>
    glm::vec4 color{1.0f};      // for runs without their own <color>; its alpha fades all runs
    TextAlign align = TextAlign::UpperLeft;
    // Pixels per canvas unit: a <size=N> tag is N canvas units, N × unitScale pixels.
    float unitScale = 1.0f;
    float greyscale = 0.0f;     // as UiRect's
    std::optional<UiClip> clip;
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

// The triangle fan a radial fill is drawn as: the rect's centre first, then its outline from the
// top edge's middle clockwise through radialFill × 360°, with each corner the sweep passes. Empty
// when nothing of the rect is drawn; the whole rect's outline (ending back at the top) at 1.
std::vector<glm::vec2> RadialFillFan(const UiRect& rect);

}  // namespace engine
