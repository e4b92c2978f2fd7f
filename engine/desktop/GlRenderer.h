#pragma once
// Draws a DrawList with OpenGL 3.3 core, one pass after another: the shadow map from the sun, the
// opaque meshes with their shaders (toon, greyscale toon, greyscale, water) and outlines, the
// transparent meshes from far to near, particles as camera-facing quads, lines and trails as
// strips, then the screen-space UI on top (flat and textured rects, radial fills, text, each cut
// to its clip rectangle with a scissor box). Every program's uniform locations are looked up
// once, when it is linked.
//
// Needs the window's GL context current from Init to Shutdown. Meshes are uploaded on first
// use and kept while they are drawn; a mesh not drawn for a few seconds' worth of frames is
// dropped from the GPU. A UI rect's texture is one registered by name (SetTexture, LoadTexture)
// or else the sprite content/sprites/NAME.png, decoded and uploaded the first time it is drawn;
// a name that is neither is logged once and drawn as the rect's flat colour.

#include <memory>
#include <string>

#include "engine/desktop/FontAtlas.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and buffers and loads the UI font. Logs and returns false when a
    // shader does not build.
    bool Init();
    // Frees every GL object; the context must still be current.
    void Shutdown();

    void Draw(const DrawList& frame, const glm::ivec2& viewport) override;
    // A frame of only the clear colour.
    void Clear(const glm::vec4& colour, const glm::ivec2& viewport);

    // Textures by the names materials and UI rects use. A file that does not load is logged.
    bool LoadTexture(const std::string& name, const std::string& path);
    void SetTexture(const std::string& name, int width, int height, const unsigned char* rgba);

    size_t uploadedMeshCount() const;
    FontAtlas& fonts();

    // Side of the square shadow map in texels.
    int shadowMapSize = 2048;
    // Frames a mesh may go undrawn before its GPU copy is freed.
    int meshIdleFrames = 600;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
