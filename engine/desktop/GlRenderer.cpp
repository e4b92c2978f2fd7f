/*
 * Draws a frame's meshes, particles, lines and screen-space UI with OpenGL, and keeps the GPU
 * copies of what it draws. Init links the shader programs and sets up the vertex arrays, and until
 * it succeeds Draw does nothing. Draw then works out the light's view and runs the passes in a
 * fixed order: shadow map, opaque, transparent, particles, lines, UI. The passes share GL state on
 * purpose, so each one counts on what the one before it left set. Meshes and sprites are uploaded
 * when first drawn and found again through the maps in State, where a frame counter tells how long
 * a mesh has gone unused. Shutdown has to run while the GL context is current.
 */
#include "engine/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

// A third-party single-file library: its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/GlShaders.h"
#include "engine/render/PerlinNoise.h"
#include "engine/render/WaterWaves.h"

namespace engine {
namespace {

// A PNG as RGBA rows from the bottom up, the order GL takes them in; empty when it cannot be read.
// stb's flip setting is one for the whole process, shared with every other PNG reader in it, so
// it is left as it is and the rows are swapped here.
struct BottomUpImage {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
};

BottomUpImage LoadBottomUp(const std::string& path) {
    // On failure the pixel vector stays empty, and that is what callers test, not the width or
    // height.
    BottomUpImage image;
    int channels = 0;
    // The last argument asks stb for four channels whatever the file holds, so a row is width * 4
    // bytes and `channels` is not needed.
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) return image;
    const size_t row = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<size_t>(image.height));
    // With a height of 3, output row 0 is source row 2, row 1 stays row 1 and row 2 is source row
    // 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(pixels + row * static_cast<size_t>(image.height - 1 - y), row, image.rgba.data() + row * static_cast<size_t>(y));
    stbi_image_free(pixels);
    return image;
}

// The GL objects of one uploaded mesh. The counts and the revision describe what the buffers hold
// now: GpuFor compares the revision to see whether they are stale, and RefillInPlace compares the
// counts to see whether the new data fits exactly. lastFrame is the frame that last asked for the
// mesh, which DropIdleMeshes uses as its age.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t vertexCount = 0;
    uint64_t revision = 0;
    uint64_t lastFrame = 0;
};

// The layout the ui vertex array is told about in Init; a field added here needs its own Attribute
// call there.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    float grey;  // the greyscale effect's factor, 0..1
};

// One corner of a camera-facing quad. The six vertices of a particle have the same center, size
// and colour and differ only in `corner`; the camera's axes reach the shader as uniforms.
struct ParticleVertex {
    glm::vec3 center;
    glm::vec2 corner;
    float size;
    glm::vec4 color;
};

struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
};

// A VAO with one growing vertex buffer, refilled every frame.
struct DynamicBuffer {
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;  // bytes

    // Leaves the vertex array bound, so the caller can draw straight after it. The attribute
    // pointers recorded in Init name the buffer object and not its storage, so they survive a
    // reallocation here.
    void Upload(const void* data, size_t bytes) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) {
            // At least doubling keeps reallocations rare: with a capacity of 1000 bytes, a request
            // for 1200 allocates 2000, and one for 5000 allocates 5000.
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// Records one float attribute in the vertex array bound at the moment, reading from the buffer
// bound to GL_ARRAY_BUFFER, so both must be bound before the call. The offset is in bytes; GL
// takes it through a pointer parameter for historical API reasons, hence the cast.
void Attribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The programs with their uniform locations, looked up once when the program is linked. A
// location is -1 when the program has no such uniform (GL then ignores the call that sets it).
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
    GLint shadows = -1, mainTex = -1, shadowMap = -1;
    GLint model = -1, normalMatrix = -1, flatColor = -1, inflate = -1, color = -1, saturation = -1, hasTexture = -1;
    GLint waveHeight = -1, waveSpeed = -1, noiseScale = -1, waveTime = -1;  // Water only
    uint64_t frameSet = 0;  // the frame whose camera and light uniforms it holds

    // Expects a current GL context. An id of 0 is the sign that building failed, and the locations
    // then stay at -1.
    bool Link(gl::ProgramKind kind) {
        id = gl::BuildProgram(kind);
        if (!id) return false;
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProj = at("u_viewProj");
        lightViewProj = at("u_lightViewProj");
        lightDir = at("u_lightDir");
        lightColor = at("u_lightColor");
        ambient = at("u_ambient");
        cameraPos = at("u_cameraPos");
        shadows = at("u_shadows");
        mainTex = at("u_mainTex");
        shadowMap = at("u_shadowMap");
        model = at("u_model");
        normalMatrix = at("u_normalMatrix");
        flatColor = at("u_flatColor");
        inflate = at("u_inflate");
        color = at("u_color");
        saturation = at("u_saturation");
        hasTexture = at("u_hasTexture");
        waveHeight = at("u_waveHeight");
        waveSpeed = at("u_waveSpeed");
        noiseScale = at("u_noiseScale");
        waveTime = at("u_waveTime");
        // glUniform calls act on the program in use, so it has to be bound while its constants are
        // set. Texture unit 0 is the material's texture and unit 1 the shadow map; OpaquePass and
        // DrawMesh bind to these same units.
        glUseProgram(id);
        glUniform1i(mainTex, 0);
        glUniform1i(shadowMap, 1);
        // Programs without the table return a negative location and skip this step. The 256 bytes
        // are widened to ints and sent as 64 vectors of four, since 64 * 4 = 256.
        if (GLint table = at("u_permutation"); table >= 0) {
            // The noise's permutation never changes: set once, kept by the program.
            GLint entries[256];
            const unsigned char* p = PerlinNoise::Permutation();
            for (int i = 0; i < 256; ++i) entries[i] = p[i];
            glUniform4iv(table, 64, entries);
        }
        glUseProgram(0);
        return true;
    }
};

struct ShadowProgram {
    GLuint id = 0;
    GLint lightViewProj = -1, model = -1;

    bool Link() {
        id = gl::BuildProgram(gl::ProgramKind::ShadowDepth);
        if (!id) return false;
        lightViewProj = glGetUniformLocation(id, "u_lightViewProj");
        model = glGetUniformLocation(id, "u_model");
        return true;
    }
};

struct ParticleProgram {
    GLuint id = 0;
    GLint viewProj = -1, cameraRight = -1, cameraUp = -1;

    bool Link() {
        id = gl::BuildProgram(gl::ProgramKind::Particle);
        if (!id) return false;
        viewProj = glGetUniformLocation(id, "u_viewProj");
        cameraRight = glGetUniformLocation(id, "u_cameraRight");
        cameraUp = glGetUniformLocation(id, "u_cameraUp");
        return true;
    }
};

struct LineProgram {
    GLuint id = 0;
    GLint viewProj = -1;

    bool Link() {
        id = gl::BuildProgram(gl::ProgramKind::Line);
        if (!id) return false;
        viewProj = glGetUniformLocation(id, "u_viewProj");
        return true;
    }
};

struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, mode = -1;

    bool Link() {
        id = gl::BuildProgram(gl::ProgramKind::Ui);
        if (!id) return false;
        screen = glGetUniformLocation(id, "u_screen");
        mode = glGetUniformLocation(id, "u_mode");
        glUseProgram(id);
        // UiPass binds sprites and glyph atlases alike to unit 0, so the sampler is pointed there
        // once and for good.
        glUniform1i(glGetUniformLocation(id, "u_texture"), 0);
        glUseProgram(0);
        return true;
    }
};

constexpr int kMeshShaders = 4;  // one MeshProgram per ShaderKind, the first program kinds
// Init links the programs by casting 0 to 3 to ProgramKind, and UseMeshProgram indexes the array
// by the same value. If Water stopped being number 3, one of the mesh kinds would fall outside the
// array, so the build stops instead.
static_assert(static_cast<int>(gl::ProgramKind::Water) == kMeshShaders - 1);

gl::ProgramKind ProgramFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Toon: return gl::ProgramKind::Toon;
        case ShaderKind::ToonGreyscale: return gl::ProgramKind::ToonGreyscale;
        case ShaderKind::Greyscale: return gl::ProgramKind::Greyscale;
        case ShaderKind::Water: return gl::ProgramKind::Water;
    }
    // Reached only by a value that is none of the enumerators; it is drawn as toon.
    return gl::ProgramKind::Toon;
}

// Packs eight floats per vertex: position, normal, uv. Normals or uvs whose count differs from the
// positions' are ignored as a whole, and each vertex gets an upward normal or a zero uv, so the
// stride stays the same for any mesh.
std::vector<float> InterleavedVertices(const Mesh& mesh) {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    bool normals = mesh.normals.size() == mesh.positions.size();
    bool uvs = mesh.uvs.size() == mesh.positions.size();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3 n = normals ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = uvs ? mesh.uvs[i] : glm::vec2(0);
        vertices.insert(vertices.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    return vertices;
}

// Creates new GL objects for the mesh, which the caller then owns and must give to Free. The
// revision is stored with the data, so a later change to the mesh shows up as a mismatch in
// GpuFor.
GpuMesh Upload(const Mesh& mesh) {
    GpuMesh gpu;
    const std::vector<float> vertices = InterleavedVertices(mesh);
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), usage);
    // The element buffer binding is part of the vertex array's state. Bound while gpu.vao is
    // current, it comes back with that array when a draw binds it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
    // The stride is 8 floats, 32 bytes: the position starts at byte 0, the normal at 12 and the uv
    // at 24, matching InterleavedVertices.
    Attribute(0, 3, 8 * sizeof(float), 0);
    Attribute(1, 3, 8 * sizeof(float), 3 * sizeof(float));
    Attribute(2, 2, 8 * sizeof(float), 6 * sizeof(float));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertexCount = mesh.positions.size();
    gpu.revision = mesh.revision();
    return gpu;
}

// A dynamic mesh whose sizes did not change: its vertices are rewritten in the same buffers.
bool RefillInPlace(GpuMesh& gpu, const Mesh& mesh) {
    // Returning false leaves the GPU copy untouched, and GpuFor then replaces it. Equal counts are
    // required because glBufferSubData cannot grow a buffer, and because the draw uses the stored
    // index count.
    if (!mesh.isDynamic() || gpu.vertexCount != mesh.positions.size() ||
        gpu.indexCount != static_cast<GLsizei>(mesh.indices.size()))
        return false;
    const std::vector<float> vertices = InterleavedVertices(mesh);
    glBindVertexArray(gpu.vao);  // the index buffer's binding belongs to the mesh's vertex array
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                    mesh.indices.data());
    glBindVertexArray(0);
    gpu.revision = mesh.revision();
    return true;
}

void Free(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    glDeleteVertexArrays(1, &gpu.vao);
}

// The sun's view: an orthographic box around everything that casts a shadow.
bool LightMatrix(const DirectionalLight& light, const std::vector<const MeshItem*>& items, glm::mat4& out) {
    Bounds casters;
    // Each caster's bounds go to world space before they are joined. With no caster there is no
    // box to fit, and Draw goes on without shadows for that frame.
    for (const MeshItem* item : items)
        if (item->castShadows) casters.Encapsulate(item->resolvedMesh().bounds.Transformed(item->model));
    if (casters.empty()) return false;
    glm::vec3 centre = casters.center();
    // The box encloses a sphere around the casters, so its size does not depend on the light's
    // angle. Bounds of 3 by 4 by 0 have a diagonal of 5, which gives 2.5 + 0.5 = 3. The minimum of
    // 0.5 and the margin keep the box from collapsing around a flat or tiny caster.
    float radius = std::max(glm::length(casters.size()) * 0.5f, 0.5f) + 0.5f;
    glm::vec3 dir = glm::normalize(light.direction);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses the z axis.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands two radii back from the centre, so the sphere lies between one and three
    // radii away. Near and far planes at 0.5 and 3.5 radii leave half a radius free on both sides:
    // for a radius of 3 the casters lie from 3 to 9 and the planes at 1.5 and 10.5.
    glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    out = proj * view;
    return true;
}

// A GL scissor box (x, y, width, height) for a clip rectangle: the pixels whose centres are
// inside it, within the viewport.
glm::ivec4 ScissorBox(const UiClip& clip, const glm::ivec2& viewport) {
    // A pixel's centre is at its index plus 0.5, so rounding the edges picks the right pixels: a
    // clip from 10.4 to 20.6 gives 10 to 21, a width of 11, and pixels 10 to 20. The y values go
    // to GL unflipped, so the clip must already count from the bottom of the window.
    const int x0 = std::clamp(static_cast<int>(std::lround(clip.min.x)), 0, viewport.x);
    const int y0 = std::clamp(static_cast<int>(std::lround(clip.min.y)), 0, viewport.y);
    // Clamping the far edge to the near one keeps the width from going negative, which glScissor
    // rejects, when the clip is inverted or lies outside the viewport. Such a clip ends up with
    // zero size.
    const int x1 = std::clamp(static_cast<int>(std::lround(clip.max.x)), x0, viewport.x);
    const int y1 = std::clamp(static_cast<int>(std::lround(clip.max.y)), y0, viewport.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The window's own framebuffer, all of it, to `colour` with depth and stencil reset.
void ClearWindow(const glm::vec4& colour, const glm::ivec2& viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    // glClear obeys the depth mask, so depth would keep its old values if a pass had left the mask
    // off.
    glDepthMask(GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// What one frame's passes share.
struct FramePass {
    const DrawList& frame;
    glm::ivec2 viewport;
    glm::mat4 view;
    glm::mat4 viewProj;
    // Stays the identity when there is nothing to cast a shadow. It is sent to the shaders either
    // way, and `shadows` tells them whether to use it.
    glm::mat4 lightViewProj{1.0f};
    bool shadows = false;
    std::vector<const MeshItem*> visible;
};

}  // namespace

struct GlRenderer::State {
    MeshProgram meshPrograms[kMeshShaders];
    ShadowProgram shadowProgram;
    ParticleProgram particleProgram;
    LineProgram lineProgram;
    UiProgram uiProgram;
    // Keyed by Mesh::id, so items that share a mesh share one upload.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    DynamicBuffer particles, lines, ui;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    std::unordered_map<std::string, GLuint> textures;  // registered textures and the sprites loaded
    // A name is never in both this set and `textures`: it comes here only after a failed lookup
    // there, and SetTexture takes it out again when it registers the name.
    std::set<std::string> missingTextures;             // named once in the log each
    FontAtlas fonts;
    // Draw raises this before the first pass, so a drawn frame is at least 1 and a program's
    // initial frameSet of 0 counts as not yet set.
    uint64_t frame = 0;
    bool ready = false;

    GpuMesh& GpuFor(const MeshItem& item);
    bool PrepareShadowMap(int& wantedSize);
    GLuint UiTexture(const std::string& name);
    MeshProgram& UseMeshProgram(const FramePass& pass, ShaderKind kind, GLuint& current);
    void DrawMesh(const FramePass& pass, const MeshItem& item, bool outline, GLuint& current);

    void ShadowPass(const FramePass& pass);
    void OpaquePass(const FramePass& pass);
    void TransparentPass(const FramePass& pass);
    void ParticlePass(const FramePass& pass);
    void LinePass(const FramePass& pass);
    void UiPass(const FramePass& pass);
    void DropIdleMeshes(int idleFrames);
};

// Returns the mesh's GPU copy, brought up to date. A changed mesh is first refilled in its own
// buffers; when that is not possible the old copy is freed and a new one uploaded. Both routes end
// with no vertex array bound, so callers bind the returned one afterwards.
GpuMesh& GlRenderer::State::GpuFor(const MeshItem& item) {
    const Mesh& mesh = item.resolvedMesh();
    auto it = meshes.find(mesh.id());
    if (it != meshes.end() && it->second.revision != mesh.revision() && !RefillInPlace(it->second, mesh)) {
        Free(it->second);
        meshes.erase(it);
        it = meshes.end();
    }
    if (it == meshes.end()) it = meshes.emplace(mesh.id(), Upload(mesh)).first;
    // The shadow pass comes through here too, so a mesh that casts a shadow counts as in use.
    it->second.lastFrame = frame;
    return it->second;
}

// Makes the shadow map `wantedSize` texels square; a map that cannot be drawn to sets the size
// to 0 (drawing goes on without shadows). False when there is no map.
bool GlRenderer::State::PrepareShadowMap(int& wantedSize) {
    // Nothing is done while the size stays the same. On a change the texture and framebuffer
    // objects are kept and only the texture's storage is allocated again.
    if (shadowSize != wantedSize) {
        if (!shadowTexture) glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wantedSize, wantedSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // In compare mode a shadow sampler returns the outcome of the depth comparison and not the
        // stored depth, with less-or-equal counting as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // There is only a depth attachment, so drawing and reading colour are turned off for this
        // framebuffer.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogError("GlRenderer: the shadow map cannot be drawn to; drawing without shadows");
            // The argument is the renderer's own shadowMapSize, so the zero lasts. In the next
            // frame both sizes are 0 and match, so there is no second attempt and no second log
            // line until someone sets another size.
            wantedSize = 0;
        }
        shadowSize = wantedSize;
    }
    return shadowSize > 0;
}

// The texture a UI rect names: one registered by that name, else the sprite
// content/sprites/NAME.png, decoded and uploaded on first use. 0 (a flat colour) for no name
// and for a name that is neither, which is logged the first time.
GLuint GlRenderer::State::UiTexture(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures.find(name); it != textures.end()) return it->second;
    // A failed name is not looked for on disk again until SetTexture registers it or Shutdown
    // clears the set; otherwise a missing sprite would cost a file access for each rect in each
    // frame.
    if (missingTextures.count(name)) return 0;
    const std::string file = "sprites/" + name + ".png";
    std::string why = "no such file in the content folder";
    // Only a plain file name is turned into a path. A name with a slash or backslash, or one that
    // is just dots, goes to the log without touching the disk.
    if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." && name != "..") {
        const std::string path = (Services::ContentRoot() / file).string();
        if (const BottomUpImage image = LoadBottomUp(path); !image.rgba.empty()) {
            // The map entry is created only after the image has been decoded, so a failed load
            // leaves no zero texture behind under that name.
            GLuint& tex = textures[name];
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // A sprite is drawn once over its rect: its edges must not pick up the opposite side.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            return tex;
        }
        // Tells a file that is there but cannot be decoded from one that is absent, so the log
        // gives the right cause.
        if (std::filesystem::exists(path)) why = stbi_failure_reason() ? stbi_failure_reason() : "cannot be read";
    } else {
        why = "not a sprite name";
    }
    missingTextures.insert(name);
    LogError("GlRenderer: no sprite \"" + name + "\" (" + file + ": " + why + "); drawing the flat colour");
    return 0;
}

// Returns the program for the shader kind, bound and holding this frame's camera and light.
// `current` is the caller's record of the bound program, which saves needless switches; it is only
// right while nothing else calls glUseProgram, so each pass starts its own at 0.
MeshProgram& GlRenderer::State::UseMeshProgram(const FramePass& pass, ShaderKind kind, GLuint& current) {
    MeshProgram& p = meshPrograms[static_cast<int>(ProgramFor(kind))];
    if (p.id != current) {
        current = p.id;
        glUseProgram(p.id);
    }
    // GL keeps uniform values per program, so these are sent once per program and frame, and the
    // transparent pass reuses what the opaque pass sent. They must not differ between passes of
    // one frame.
    if (p.frameSet != frame) {
        p.frameSet = frame;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
        glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(pass.lightViewProj));
        const glm::vec3 dir = glm::normalize(pass.frame.light.direction);
        glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
        const glm::vec3 lightColour = pass.frame.light.color * pass.frame.light.intensity;
        glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColour));
        glUniform3fv(p.ambient, 1, glm::value_ptr(pass.frame.light.ambient));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(pass.frame.camera.position));
        glUniform1i(p.shadows, pass.shadows ? 1 : 0);
    }
    return p;
}

// Draws one item, or its outline when `outline` is set. The outline reuses the same mesh and
// shader, pushed out a little, in one flat colour and without a texture. The uniforms below are
// set on each call, because the program still holds those of the item drawn before.
void GlRenderer::State::DrawMesh(const FramePass& pass, const MeshItem& item, bool outline, GLuint& current) {
    const MeshProgram& p = UseMeshProgram(pass, item.material.shader(), current);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
    // model scaled by 2 along x scales normals by 0.5 along x.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1i(p.flatColor, outline ? 1 : 0);
    glUniform1f(p.inflate, outline ? 0.04f : 0.0f);
    const glm::vec4 colour = outline ? item.outlineColor : item.material.color;
    glUniform4fv(p.color, 1, glm::value_ptr(colour));
    glUniform1f(p.saturation, item.material.GetFloat(kSaturationProperty, 1.0f));
    if (item.material.shader() == ShaderKind::Water) {
        const WaterWaves waves = WaterWaves::Of(item.material);
        glUniform1f(p.waveHeight, waves.height);
        glUniform2f(p.waveSpeed, waves.speedX, waves.speedZ);
        glUniform1f(p.noiseScale, waves.noiseScale);
        glUniform1f(p.waveTime, waves.time);
    }
    bool textured = false;
    if (!outline && !item.material.mainTexture.empty()) {
        auto tex = textures.find(item.material.mainTexture);
        if (tex != textures.end()) {
            // Binds to the active unit, which OpaquePass left at 0. Mesh textures have to be
            // registered through SetTexture or have been loaded as a sprite already; nothing is
            // read from disk here.
            glBindTexture(GL_TEXTURE_2D, tex->second);
            textured = true;
        } else if (missingTextures.insert(item.material.mainTexture).second) {
            // insert reports true only for a name that was not in the set, so a mesh drawn in each
            // frame is logged once.
            LogError("GlRenderer: no texture \"" + item.material.mainTexture + "\"; drawing the colour alone");
        }
    }
    // Without a texture the previous item's stays bound on unit 0, so this flag is what stops it
    // from showing on this mesh.
    glUniform1i(p.hasTexture, textured ? 1 : 0);
    // A mirroring model matrix turns the winding over.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    // Clockwise is the front for an unmirrored model. A scale of (-1, 1, 1) has determinant -1 and
    // makes the front counter-clockwise; without the switch its visible faces would be culled.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    // An outline is the inflated back faces, left visible around the silhouette.
    glCullFace(outline ? GL_FRONT : GL_BACK);
    // GpuFor may upload or refill and leaves vertex array 0 bound, so it has to come before the
    // bind.
    const GpuMesh& gpu = GpuFor(item);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Depth from the sun into the shadow map, for the opaque casters. (Water casts as its flat
// plane: its waves are the Water shader's, which the depth pass does not run.)
void GlRenderer::State::ShadowPass(const FramePass& pass) {
    if (!pass.shadows) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // Needed before the clear, which skips depth while the mask is off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a surface cast, so open or mirrored meshes need no attention to winding here.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so a lit surface
    // does not shadow itself in speckles.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram.id);
    glUniformMatrix4fv(shadowProgram.lightViewProj, 1, GL_FALSE, glm::value_ptr(pass.lightViewProj));
    for (const MeshItem* item : pass.visible) {
        // A see-through mesh still casts a full shadow down to an alpha of 0.5; below that it
        // casts none.
        if (!item->castShadows || item->material.color.a < 0.5f) continue;
        const GpuMesh& gpu = GpuFor(*item);
        glUniformMatrix4fv(shadowProgram.model, 1, GL_FALSE, glm::value_ptr(item->model));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The main target cleared to the camera's colour, then the opaque meshes grouped by shader (in
// list order within a group), each with its outline when it has one.
void GlRenderer::State::OpaquePass(const FramePass& pass) {
    // Also binds the window's framebuffer again, which matters because ShadowPass leaves the
    // shadow map's bound.
    ClearWindow(pass.frame.camera.clearColor, pass.viewport);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 is where Link pointed the shadow sampler. Unit 0 is made active again afterwards
    // because DrawMesh and the UI bind their textures without choosing a unit.
    glBindTexture(GL_TEXTURE_2D, pass.shadows ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);

    // TransparentPass takes what falls below the same 0.999 limit. Change the two together, or a
    // mesh will be drawn twice or not at all.
    std::vector<const MeshItem*> opaque;
    for (const MeshItem* item : pass.visible)
        if (item->material.color.a >= 0.999f) opaque.push_back(item);
    // Water is the toon look and keeps its place among the toon meshes: a sea listed before the
    // plane under it hides that plane before it is shaded, as it did when it was drawn as toon.
    auto group = [](const MeshItem* item) {
        const ShaderKind kind = item->material.shader();
        return kind == ShaderKind::Water ? static_cast<int>(ShaderKind::Toon) : static_cast<int>(kind);
    };
    // A stable sort keeps the list order within a group, and the grouping keeps program switches
    // few.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const MeshItem* a, const MeshItem* b) { return group(a) < group(b); });
    GLuint current = 0;
    for (const MeshItem* item : opaque) {
        // The body goes first and writes its depth, so the larger shell drawn after it shows only
        // where it sticks out past the body.
        DrawMesh(pass, *item, false, current);
        if (item->outline) DrawMesh(pass, *item, true, current);
    }
}

// Meshes whose colour is see-through, blended from the farthest to the nearest, not writing depth.
void GlRenderer::State::TransparentPass(const FramePass& pass) {
    std::vector<const MeshItem*> transparent;
    for (const MeshItem* item : pass.visible)
        if (item->material.color.a < 0.999f) transparent.push_back(item);
    // The depth is taken at the model's origin, one value per mesh, so large or intersecting
    // meshes are not ordered triangle by triangle.
    auto depthOf = [&](const MeshItem* item) { return (pass.view * item->model[3]).z; };
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const MeshItem* a, const MeshItem* b) { return depthOf(a) > depthOf(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, one blended mesh cannot hide another behind it, while the depth test
    // still hides both behind opaque ones. Blending and this mask stay set for the particle and
    // line passes.
    glDepthMask(GL_FALSE);
    GLuint current = 0;
    // No outline is drawn for these meshes, even when the item asks for one.
    for (const MeshItem* item : transparent) DrawMesh(pass, *item, false, current);
    // DrawMesh may have left a mirrored winding or front-face culling from an outline. Culling
    // then goes off, because the particle quads and line strips that follow have no fixed winding
    // towards the camera.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

// Particles: soft quads facing the camera, blended, depth-tested but not written.
void GlRenderer::State::ParticlePass(const FramePass& pass) {
    const std::vector<ParticleQuad>& quads = pass.frame.particles;
    if (quads.empty()) return;
    std::vector<ParticleVertex> vertices;
    vertices.reserve(quads.size() * 6);
    const glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // Two triangles per quad, six vertices, in the order the particles are listed; they are not
    // sorted by depth.
    for (const ParticleQuad& q : quads)
        for (const glm::vec2& c : corners) vertices.push_back({q.position, c, q.size, q.color});
    glUseProgram(particleProgram.id);
    glUniformMatrix4fv(particleProgram.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    const glm::vec3 right = pass.frame.camera.right(), up = pass.frame.camera.up();
    glUniform3fv(particleProgram.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(particleProgram.cameraUp, 1, glm::value_ptr(up));
    // Upload leaves the particle vertex array bound for the draw call that follows.
    particles.Upload(vertices.data(), vertices.size() * sizeof(ParticleVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Lines and trails: a strip per line, its width across the view direction.
void GlRenderer::State::LinePass(const FramePass& pass) {
    if (pass.frame.lines.empty()) return;
    const CameraView& camera = pass.frame.camera;
    std::vector<LineVertex> vertices;
    std::vector<LineVertex> strip;
    for (const LineStrip& line : pass.frame.lines) {
        const size_t n = line.points.size();
        // One point makes no segment, and this also keeps the division by n - 1 below from being a
        // division by zero.
        if (n < 2) continue;
        // A negative end width, or a negative end alpha, means the line keeps its starting value
        // along its whole length.
        const float endWidth = line.endWidth < 0.0f ? line.width : line.endWidth;
        const glm::vec4 endColour = line.endColor.a < 0.0f ? line.color : line.endColor;
        strip.clear();
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const glm::vec3& at = line.points[i];
            // Runs from the previous point to the next, so the strip bends evenly at a corner. The
            // first and last points have one neighbour and use themselves in place of the other.
            const glm::vec3 tangent = line.points[std::min(i + 1, n - 1)] - line.points[i > 0 ? i - 1 : 0];
            glm::vec3 side = glm::cross(tangent, camera.position - at);
            const float len = glm::length(side);
            // The cross product vanishes when points coincide or the line runs straight at the
            // camera; the camera's right axis then stands in, so nothing is divided by zero.
            side = len > 1e-8f ? side / len : camera.right();
            // Half the width goes to each side. From 0.4 tapering to 0.2 over three points, the
            // middle one has t = 0.5, a width of 0.3 and an offset of 0.15.
            side *= glm::mix(line.width, endWidth, t) * 0.5f;
            const glm::vec4 colour = glm::mix(line.color, endColour, t);
            strip.push_back({at - side, colour});
            strip.push_back({at + side, colour});
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            // Each point added two vertices, so q[0] and q[1] are the sides at point i, and q[2]
            // and q[3] those at the next. Two triangles per segment make 12 vertices for a line of
            // three points.
            const LineVertex* q = &strip[2 * i];
            vertices.insert(vertices.end(), {q[0], q[1], q[2], q[1], q[3], q[2]});
        }
    }
    if (vertices.empty()) return;
    glUseProgram(lineProgram.id);
    glUniformMatrix4fv(lineProgram.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    // The lines were gathered as separate triangles and not as strips, so one draw call covers
    // them without joining one line to the next.
    lines.Upload(vertices.data(), vertices.size() * sizeof(LineVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Screen-space UI on top, in the order the items came. Consecutive items that share a texture,
// a mode and a clip rectangle go to the GPU as one batch.
void GlRenderer::State::UiPass(const FramePass& pass) {
    glDisable(GL_DEPTH_TEST);
    // Turns depth writes back on after the blended passes, even in a frame without UI.
    glDepthMask(GL_TRUE);
    if (!pass.frame.ui.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram.id);
        glUniform2f(uiProgram.screen, static_cast<float>(pass.viewport.x), static_cast<float>(pass.viewport.y));

        // The GL state a run of vertices is drawn with. Mode 0 is a flat colour, 1 a sprite and 2
        // a glyph atlas; an empty scissor means no clipping.
        struct Batch {
            int mode = 0;  // as the UI shader's u_mode
            GLuint texture = 0;
            std::optional<glm::ivec4> scissor;
            bool operator==(const Batch&) const = default;
        };
        std::vector<UiVertex> vertices;
        Batch batch;
        // Draws the vertices gathered so far with the current batch's state. The one buffer can be
        // refilled several times in a frame because GL carries out uploads and draws in the order
        // they were issued.
        auto flush = [&]() {
            if (vertices.empty()) return;
            glUniform1i(uiProgram.mode, batch.mode);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            if (batch.scissor) {
                glEnable(GL_SCISSOR_TEST);
                glScissor((*batch.scissor)[0], (*batch.scissor)[1], (*batch.scissor)[2], (*batch.scissor)[3]);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            ui.Upload(vertices.data(), vertices.size() * sizeof(UiVertex));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
            vertices.clear();
        };
        // Must be called before vertices are added for an item: it draws what is waiting under the
        // old state before taking on the new one. Merging only neighbours keeps the painting
        // order.
        auto begin = [&](const Batch& next) {
            if (!(next == batch)) {
                flush();
                batch = next;
            }
        };
        auto quad = [&](glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& colour, float grey) {
            const UiVertex a{min, uvMin, colour, grey}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, colour, grey};
            const UiVertex c{max, uvMax, colour, grey}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, colour, grey};
            vertices.insert(vertices.end(), {a, b, c, a, c, d});
        };
        auto scissorOf = [&](const std::optional<UiClip>& clip) -> std::optional<glm::ivec4> {
            if (!clip) return std::nullopt;
            return ScissorBox(*clip, pass.viewport);
        };

        std::vector<GlyphQuad> glyphs;
        for (const UiItem& item : pass.frame.ui) {
            if (const UiRect* rect = std::get_if<UiRect>(&item)) {
                const GLuint texture = UiTexture(rect->texture);
                const std::optional<glm::ivec4> scissor = scissorOf(rect->clip);
                // An item clipped to nothing is skipped before begin, so it does not split the
                // batch around it.
                if (scissor && ((*scissor)[2] == 0 || (*scissor)[3] == 0)) continue;
                begin({texture ? 1 : 0, texture, scissor});
                const glm::vec2 min = rect->position, max = rect->position + rect->size;
                if (rect->radialFill >= 1.0f) {
                    quad(min, max, rect->uvMin, rect->uvMax, rect->color, rect->greyscale);
                    continue;
                }
                // A radial fill: the fan's triangles, each corner's uv where it lies in the rect.
                const std::vector<glm::vec2> fan = RadialFillFan(*rect);
                auto vertex = [&](glm::vec2 at) {
                    // The corner's place in the rect as a fraction: in a rect at (100, 100) of
                    // size (50, 50), the point (125, 100) gives (0.5, 0). The tiny minimum avoids
                    // dividing by a zero size.
                    const glm::vec2 f = (at - min) / glm::max(rect->size, glm::vec2(1e-6f));
                    return UiVertex{at, glm::mix(rect->uvMin, rect->uvMax, f), rect->color, rect->greyscale};
                };
                // Each triangle joins the first point to two neighbours, so five points give three
                // triangles. Writing the test as i + 1 < size also covers an empty fan, where size
                // - 1 would wrap around.
                for (size_t i = 1; i + 1 < fan.size(); ++i)
                    vertices.insert(vertices.end(), {vertex(fan[0]), vertex(fan[i]), vertex(fan[i + 1])});
            } else if (const UiText* text = std::get_if<UiText>(&item)) {
                const std::optional<glm::ivec4> scissor = scissorOf(text->clip);
                if (scissor && ((*scissor)[2] == 0 || (*scissor)[3] == 0)) continue;
                glyphs.clear();
                fonts.Layout(*text, glyphs);
                for (const GlyphQuad& g : glyphs) {
                    // An atlas goes to the GPU the first time one of its glyphs is drawn, and a
                    // texture of 0 marks it as not there yet.
                    if (!g.atlas->texture) {
                        glGenTextures(1, &g.atlas->texture);
                        glBindTexture(GL_TEXTURE_2D, g.atlas->texture);
                        // Coverage is one byte per pixel, and GL by default expects rows padded to
                        // four bytes: a 30-pixel row would be read as 32 and the image would
                        // slant.
                        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.atlas->width, g.atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                                     g.atlas->coverage.data());
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                        glBindTexture(GL_TEXTURE_2D, batch.texture);
                    }
                    // Called per glyph because each one names its own atlas. While the atlas stays
                    // the same this changes nothing, and the text goes out in one batch.
                    begin({2, g.atlas->texture, scissor});
                    quad(g.min, g.max, g.uvMin, g.uvMax, g.color, text->greyscale);
                }
            }
        }
        flush();
        // The scissor also limits glClear, so left on it would confine the next frame's clear to
        // the last clip.
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Meshes nobody drew for a while leave the GPU.
void GlRenderer::State::DropIdleMeshes(int idleFrames) {
    // Looks only in every 64th frame, so a mesh can outlast its limit by up to 63 frames. With a
    // limit of 100, a mesh last drawn in frame 27 goes at frame 128, while one from frame 28 has
    // an age of exactly 100 then and stays until 192.
    if (frame % 64 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastFrame > static_cast<uint64_t>(idleFrames)) {
            Free(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    // GL objects need the context; Shutdown frees them while it is current. Without that they
    // go with the context itself.
}

// Needs a current GL context, and does nothing once it has succeeded. `ready` is set only at the
// very end, so after a failed link Draw keeps returning early.
bool GlRenderer::Init() {
    if (s_->ready) return true;
    for (int k = 0; k < kMeshShaders; ++k)
        if (!s_->meshPrograms[k].Link(static_cast<gl::ProgramKind>(k))) return false;
    if (!s_->shadowProgram.Link() || !s_->particleProgram.Link() || !s_->lineProgram.Link() || !s_->uiProgram.Link())
        return false;
    for (DynamicBuffer* b : {&s_->particles, &s_->lines, &s_->ui}) {
        glGenVertexArrays(1, &b->vao);
        glGenBuffers(1, &b->vbo);
    }
    // The buffers have no storage yet; a vertex array only records which buffer, stride and offset
    // to read, and DynamicBuffer::Upload supplies the storage later. The index numbers are the
    // attribute locations in the shaders.
    glBindVertexArray(s_->particles.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->particles.vbo);
    Attribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, center));
    Attribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
    Attribute(2, 1, sizeof(ParticleVertex), offsetof(ParticleVertex, size));
    Attribute(3, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
    glBindVertexArray(s_->lines.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->lines.vbo);
    Attribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    Attribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(s_->ui.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->ui.vbo);
    Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    Attribute(3, 1, sizeof(UiVertex), offsetof(UiVertex, grey));
    glBindVertexArray(0);
    s_->fonts.Load();
    s_->ready = true;
    return true;
}

// Frees the GL objects and resets their records to zero, so a second call finds nothing to free
// and Init can run again.
void GlRenderer::Shutdown() {
    State& s = *s_;
    for (MeshProgram& p : s.meshPrograms) {
        if (p.id) glDeleteProgram(p.id);
        p = MeshProgram{};
    }
    for (GLuint p : {s.shadowProgram.id, s.particleProgram.id, s.lineProgram.id, s.uiProgram.id})
        if (p) glDeleteProgram(p);
    s.shadowProgram = ShadowProgram{};
    s.particleProgram = ParticleProgram{};
    s.lineProgram = LineProgram{};
    s.uiProgram = UiProgram{};
    // Programs are freed before this test because an Init that failed halfway may have linked some
    // of them without ever setting `ready`.
    if (!s.ready) return;
    for (auto& [id, gpu] : s.meshes) Free(gpu);
    s.meshes.clear();
    for (DynamicBuffer* b : {&s.particles, &s.lines, &s.ui}) {
        glDeleteBuffers(1, &b->vbo);
        glDeleteVertexArrays(1, &b->vao);
        *b = DynamicBuffer{};
    }
    for (auto& [name, tex] : s.textures) glDeleteTextures(1, &tex);
    s.textures.clear();
    s.missingTextures.clear();
    // Only the GPU copy goes. With the texture back at 0, UiPass uploads the atlas again when it
    // is next needed.
    for (auto& [key, atlas] : s.fonts.atlases()) {
        if (atlas->texture) glDeleteTextures(1, &atlas->texture);
        atlas->texture = 0;
    }
    if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
    if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
    s.shadowFbo = s.shadowTexture = 0;
    s.shadowSize = 0;
    s.ready = false;
}

size_t GlRenderer::uploadedMeshCount() const { return s_->meshes.size(); }
FontAtlas& GlRenderer::fonts() { return s_->fonts; }

// Registers or replaces the texture under `name`. A known name keeps its GL object and gets new
// contents. Rows are expected from the bottom up without padding, four bytes per pixel.
void GlRenderer::SetTexture(const std::string& name, int width, int height, const unsigned char* rgba) {
    GLuint& tex = s_->textures[name];
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeats so that meshes can tile it with uvs outside 0 to 1, unlike the sprites UiTexture
    // loads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    s_->missingTextures.erase(name);
}

// On failure nothing is registered, and a texture already held under the name stays in use.
bool GlRenderer::LoadTexture(const std::string& name, const std::string& path) {
    const BottomUpImage image = LoadBottomUp(path);
    if (image.rgba.empty()) {
        LogError("texture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read"));
        return false;
    }
    SetTexture(name, image.width, image.height, image.rgba.data());
    return true;
}

// Does not count as a frame, so the age of idle meshes does not advance.
void GlRenderer::Clear(const glm::vec4& colour, const glm::ivec2& viewport) { ClearWindow(colour, viewport); }

void GlRenderer::Draw(const DrawList& frame, const glm::ivec2& viewport) {
    State& s = *s_;
    // A window without area would also make the aspect ratio below divide by zero.
    if (!s.ready || viewport.x <= 0 || viewport.y <= 0) return;
    ++s.frame;

    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    FramePass pass{frame, viewport, frame.camera.View(), frame.camera.Projection(aspect) * frame.camera.View(),
                   glm::mat4(1.0f), false, frame.VisibleMeshes()};
    // The order of the tests matters: the shadow map is created or resized only when the light
    // wants shadows and something visible casts one.
    pass.shadows = frame.light.shadows && LightMatrix(frame.light, pass.visible, pass.lightViewProj) &&
                   s.PrepareShadowMap(shadowMapSize);

    // The order is fixed by shared state as much as by looks: the blended passes test against the
    // depth OpaquePass wrote, particles and lines use the blending TransparentPass set up, and
    // UiPass restores depth writes.
    s.ShadowPass(pass);
    s.OpaquePass(pass);
    s.TransparentPass(pass);
    s.ParticlePass(pass);
    s.LinePass(pass);
    s.UiPass(pass);
    // Comes last, when the meshes used in this frame already carry its number.
    s.DropIdleMeshes(meshIdleFrames);
}

}  // namespace engine
