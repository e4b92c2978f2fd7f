#pragma once
// Draws a DrawList with OpenGL 3.3 core: a shadow-map pass from the sun, the meshes with their
// shaders (toon, greyscale toon, greyscale), outlines, particles as camera-facing quads, lines
// and trails as strips, then the screen-space UI (rects and text) on top.
//
// Needs the window's GL context current from Init to Shutdown. Meshes are uploaded on first
// use and kept while they are drawn; a mesh not drawn for a few seconds' worth of frames is
// dropped from the GPU.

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
