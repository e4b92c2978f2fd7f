#include "engine/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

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
#include "engine/desktop/Gl.h"
#include "engine/desktop/GlShaders.h"

namespace engine {
namespace {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t vertexCount = 0;
    uint64_t revision = 0;
    uint64_t lastFrame = 0;
};

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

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

    void Upload(const void* data, size_t bytes) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

void Attribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

struct GlRenderer::State {
    GLuint programs[7] = {};
    std::unordered_map<uint64_t, GpuMesh> meshes;
    DynamicBuffer particles, lines, ui;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    std::unordered_map<std::string, GLuint> textures;
    std::set<std::string> missingTextures;  // named once in the log each
    FontAtlas fonts;
    uint64_t frame = 0;
    bool ready = false;

    GLuint Program(gl::ProgramKind kind) const { return programs[static_cast<int>(kind)]; }
};

namespace {

GLint Loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

gl::ProgramKind ProgramFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Toon: return gl::ProgramKind::Toon;
        case ShaderKind::ToonGreyscale: return gl::ProgramKind::ToonGreyscale;
        case ShaderKind::Greyscale: return gl::ProgramKind::Greyscale;
    }
    return gl::ProgramKind::Toon;
}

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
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
    for (const MeshItem* item : items)
        if (item->castShadows) casters.Encapsulate(item->resolvedMesh().bounds.Transformed(item->model));
    if (casters.empty()) return false;
    glm::vec3 centre = casters.center();
    float radius = std::max(glm::length(casters.size()) * 0.5f, 0.5f) + 0.5f;
    glm::vec3 dir = glm::normalize(light.direction);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    out = proj * view;
    return true;
}

}  // namespace

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    // GL objects need the context; Shutdown frees them while it is current. Without that they
    // go with the context itself.
}

bool GlRenderer::Init() {
    if (s_->ready) return true;
    for (int k = 0; k < 7; ++k) {
        s_->programs[k] = gl::BuildProgram(static_cast<gl::ProgramKind>(k));
        if (!s_->programs[k]) return false;
    }
    for (DynamicBuffer* b : {&s_->particles, &s_->lines, &s_->ui}) {
        glGenVertexArrays(1, &b->vao);
        glGenBuffers(1, &b->vbo);
        glBindVertexArray(b->vao);
        glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
    }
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
    glBindVertexArray(0);
    s_->fonts.Load();
    s_->ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!s_->ready) return;
    for (auto& [id, gpu] : s_->meshes) Free(gpu);
    s_->meshes.clear();
    for (DynamicBuffer* b : {&s_->particles, &s_->lines, &s_->ui}) {
        glDeleteBuffers(1, &b->vbo);
        glDeleteVertexArrays(1, &b->vao);
        *b = DynamicBuffer{};
    }
    for (auto& [name, tex] : s_->textures) glDeleteTextures(1, &tex);
    s_->textures.clear();
    for (auto& [key, atlas] : s_->fonts.atlases()) {
        if (atlas->texture) glDeleteTextures(1, &atlas->texture);
        atlas->texture = 0;
    }
    if (s_->shadowFbo) glDeleteFramebuffers(1, &s_->shadowFbo);
    if (s_->shadowTexture) glDeleteTextures(1, &s_->shadowTexture);
    s_->shadowFbo = s_->shadowTexture = 0;
    s_->shadowSize = 0;
    for (GLuint& p : s_->programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    s_->ready = false;
}

size_t GlRenderer::uploadedMeshCount() const { return s_->meshes.size(); }
FontAtlas& GlRenderer::fonts() { return s_->fonts; }

void GlRenderer::SetTexture(const std::string& name, int width, int height, const unsigned char* rgba) {
    GLuint& tex = s_->textures[name];
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    s_->missingTextures.erase(name);
}

bool GlRenderer::LoadTexture(const std::string& name, const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        LogError("texture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read"));
        return false;
    }
    SetTexture(name, w, h, pixels);
    stbi_image_free(pixels);
    return true;
}

void GlRenderer::Clear(const glm::vec4& colour, const glm::ivec2& viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    glDepthMask(GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::Draw(const DrawList& frame, const glm::ivec2& viewport) {
    State& s = *s_;
    if (!s.ready || viewport.x <= 0 || viewport.y <= 0) return;
    ++s.frame;

    std::vector<const MeshItem*> visible = frame.VisibleMeshes();
    auto gpuFor = [&](const MeshItem& item) -> GpuMesh& {
        const Mesh& mesh = item.resolvedMesh();
        auto it = s.meshes.find(mesh.id());
        if (it != s.meshes.end() && it->second.revision != mesh.revision() && !RefillInPlace(it->second, mesh)) {
            Free(it->second);
            s.meshes.erase(it);
            it = s.meshes.end();
        }
        if (it == s.meshes.end()) it = s.meshes.emplace(mesh.id(), Upload(mesh)).first;
        it->second.lastFrame = s.frame;
        return it->second;
    };

    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const glm::mat4 viewProj = frame.camera.Projection(aspect) * frame.camera.View();

    // Shadow pass: depth from the sun into the shadow map.
    glm::mat4 lightViewProj(1.0f);
    bool shadows = frame.light.shadows && LightMatrix(frame.light, visible, lightViewProj);
    if (shadows) {
        if (s.shadowSize != shadowMapSize) {
            if (!s.shadowTexture) glGenTextures(1, &s.shadowTexture);
            glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            if (!s.shadowFbo) glGenFramebuffers(1, &s.shadowFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                LogError("GlRenderer: the shadow map cannot be drawn to; drawing without shadows");
                shadowMapSize = 0;
            }
            s.shadowSize = shadowMapSize;
        }
        shadows = s.shadowSize > 0;
    }
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        GLuint p = s.Program(gl::ProgramKind::ShadowDepth);
        glUseProgram(p);
        glUniformMatrix4fv(Loc(p, "u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        GLint modelLoc = Loc(p, "u_model");
        for (const MeshItem* item : visible) {
            if (!item->castShadows || item->material.color.a < 0.5f) continue;
            GpuMesh& gpu = gpuFor(*item);
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(item->model));
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Main pass.
    Clear(frame.camera.clearColor, viewport);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Opaque meshes grouped by shader (in list order within one), then transparent ones from
    // the farthest to the nearest.
    std::vector<const MeshItem*> opaque, transparent;
    for (const MeshItem* item : visible) (item->material.color.a < 0.999f ? transparent : opaque).push_back(item);
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem* a, const MeshItem* b) {
        return static_cast<int>(a->material.shader()) < static_cast<int>(b->material.shader());
    });
    const glm::mat4 view = frame.camera.View();
    auto depthOf = [&](const MeshItem* item) { return (view * item->model[3]).z; };
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const MeshItem* a, const MeshItem* b) { return depthOf(a) > depthOf(b); });

    GLuint current = 0;
    auto useMeshProgram = [&](ShaderKind kind) -> GLuint {
        GLuint p = s.Program(ProgramFor(kind));
        if (p == current) return p;
        current = p;
        glUseProgram(p);
        glUniformMatrix4fv(Loc(p, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(Loc(p, "u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glm::vec3 dir = glm::normalize(frame.light.direction);
        glUniform3fv(Loc(p, "u_lightDir"), 1, glm::value_ptr(dir));
        glm::vec3 lightColour = frame.light.color * frame.light.intensity;
        glUniform3fv(Loc(p, "u_lightColor"), 1, glm::value_ptr(lightColour));
        glUniform3fv(Loc(p, "u_ambient"), 1, glm::value_ptr(frame.light.ambient));
        glUniform3fv(Loc(p, "u_cameraPos"), 1, glm::value_ptr(frame.camera.position));
        glUniform1i(Loc(p, "u_shadows"), shadows ? 1 : 0);
        glUniform1i(Loc(p, "u_mainTex"), 0);
        glUniform1i(Loc(p, "u_shadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? s.shadowTexture : 0);
        glActiveTexture(GL_TEXTURE0);
        return p;
    };
    auto drawItem = [&](const MeshItem& item, bool outline) {
        GLuint p = useMeshProgram(item.material.shader());
        glUniformMatrix4fv(Loc(p, "u_model"), 1, GL_FALSE, glm::value_ptr(item.model));
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(Loc(p, "u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform1i(Loc(p, "u_flatColor"), outline ? 1 : 0);
        glUniform1f(Loc(p, "u_inflate"), outline ? 0.04f : 0.0f);
        glm::vec4 colour = outline ? item.outlineColor : item.material.color;
        glUniform4fv(Loc(p, "u_color"), 1, glm::value_ptr(colour));
        glUniform1f(Loc(p, "u_saturation"), item.material.GetFloat(kSaturationProperty, 1.0f));
        bool textured = false;
        if (!outline && !item.material.mainTexture.empty()) {
            auto tex = s.textures.find(item.material.mainTexture);
            if (tex != s.textures.end()) {
                glBindTexture(GL_TEXTURE_2D, tex->second);
                textured = true;
            } else if (s.missingTextures.insert(item.material.mainTexture).second) {
                LogError("GlRenderer: no texture \"" + item.material.mainTexture + "\"; drawing the colour alone");
            }
        }
        glUniform1i(Loc(p, "u_hasTexture"), textured ? 1 : 0);
        // A mirroring model matrix turns the winding over.
        bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        bool frontIsCw = !mirrored;
        glFrontFace(frontIsCw ? GL_CW : GL_CCW);
        // An outline is the inflated back faces, left visible around the silhouette.
        glCullFace(outline ? GL_FRONT : GL_BACK);
        GpuMesh& gpu = gpuFor(item);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    };

    glDisable(GL_BLEND);
    for (const MeshItem* item : opaque) {
        drawItem(*item, false);
        if (item->outline) drawItem(*item, true);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshItem* item : transparent) drawItem(*item, false);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);

    // Particles: soft quads facing the camera.
    if (!frame.particles.empty()) {
        std::vector<ParticleVertex> vertices;
        vertices.reserve(frame.particles.size() * 6);
        const glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const ParticleQuad& q : frame.particles)
            for (const glm::vec2& c : corners) vertices.push_back({q.position, c, q.size, q.color});
        GLuint p = s.Program(gl::ProgramKind::Particle);
        glUseProgram(p);
        glUniformMatrix4fv(Loc(p, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glm::vec3 right = frame.camera.right(), up = frame.camera.up();
        glUniform3fv(Loc(p, "u_cameraRight"), 1, glm::value_ptr(right));
        glUniform3fv(Loc(p, "u_cameraUp"), 1, glm::value_ptr(up));
        s.particles.Upload(vertices.data(), vertices.size() * sizeof(ParticleVertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }

    // Lines and trails: a strip per line, its width across the view direction.
    if (!frame.lines.empty()) {
        std::vector<LineVertex> vertices;
        for (const LineStrip& line : frame.lines) {
            size_t n = line.points.size();
            if (n < 2) continue;
            float endWidth = line.endWidth < 0.0f ? line.width : line.endWidth;
            glm::vec4 endColour = line.endColor.a < 0.0f ? line.color : line.endColor;
            std::vector<LineVertex> strip;
            strip.reserve(n * 2);
            for (size_t i = 0; i < n; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(n - 1);
                const glm::vec3& at = line.points[i];
                glm::vec3 tangent = line.points[std::min(i + 1, n - 1)] - line.points[i > 0 ? i - 1 : 0];
                glm::vec3 toCamera = frame.camera.position - at;
                glm::vec3 side = glm::cross(tangent, toCamera);
                float len = glm::length(side);
                side = len > 1e-8f ? side / len : frame.camera.right();
                side *= glm::mix(line.width, endWidth, t) * 0.5f;
                glm::vec4 colour = glm::mix(line.color, endColour, t);
                strip.push_back({at - side, colour});
                strip.push_back({at + side, colour});
            }
            for (size_t i = 0; i + 1 < n; ++i) {
                const LineVertex* q = &strip[2 * i];
                vertices.insert(vertices.end(), {q[0], q[1], q[2], q[1], q[3], q[2]});
            }
        }
        if (!vertices.empty()) {
            GLuint p = s.Program(gl::ProgramKind::Line);
            glUseProgram(p);
            glUniformMatrix4fv(Loc(p, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            s.lines.Upload(vertices.data(), vertices.size() * sizeof(LineVertex));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        }
    }

    // Screen-space UI on top, in the order the items came.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (!frame.ui.empty()) {
        GLuint p = s.Program(gl::ProgramKind::Ui);
        glUseProgram(p);
        glUniform2f(Loc(p, "u_screen"), static_cast<float>(viewport.x), static_cast<float>(viewport.y));
        glUniform1i(Loc(p, "u_texture"), 0);
        GLint modeLoc = Loc(p, "u_mode");
        std::vector<UiVertex> batch;
        GLuint batchTexture = 0;
        int batchMode = 0;
        auto flush = [&]() {
            if (batch.empty()) return;
            glUniform1i(modeLoc, batchMode);
            glBindTexture(GL_TEXTURE_2D, batchTexture);
            s.ui.Upload(batch.data(), batch.size() * sizeof(UiVertex));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
            batch.clear();
        };
        auto quad = [&](int mode, GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& colour) {
            if (mode != batchMode || texture != batchTexture) {
                flush();
                batchMode = mode;
                batchTexture = texture;
            }
            UiVertex a{min, uvMin, colour}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, colour};
            UiVertex c{max, uvMax, colour}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, colour};
            batch.insert(batch.end(), {a, b, c, a, c, d});
        };
        std::vector<GlyphQuad> glyphs;
        for (const UiItem& item : frame.ui) {
            if (const UiRect* rect = std::get_if<UiRect>(&item)) {
                GLuint texture = 0;
                if (!rect->texture.empty()) {
                    auto tex = s.textures.find(rect->texture);
                    if (tex != s.textures.end()) texture = tex->second;
                    else if (s.missingTextures.insert(rect->texture).second)
                        LogError("GlRenderer: no texture \"" + rect->texture + "\"; drawing the colour alone");
                }
                quad(texture ? 1 : 0, texture, rect->position, rect->position + rect->size, {0, 0}, {1, 1}, rect->color);
            } else if (const UiText* text = std::get_if<UiText>(&item)) {
                glyphs.clear();
                s.fonts.Layout(*text, glyphs);
                for (const GlyphQuad& g : glyphs) {
                    if (!g.atlas->texture) {
                        glGenTextures(1, &g.atlas->texture);
                        glBindTexture(GL_TEXTURE_2D, g.atlas->texture);
                        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.atlas->width, g.atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                                     g.atlas->coverage.data());
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                        glBindTexture(GL_TEXTURE_2D, batchTexture);
                    }
                    quad(2, g.atlas->texture, g.min, g.max, g.uvMin, g.uvMax, g.color);
                }
            }
        }
        flush();
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Meshes nobody drew for a while leave the GPU.
    if (s.frame % 64 == 0) {
        for (auto it = s.meshes.begin(); it != s.meshes.end();) {
            if (s.frame - it->second.lastFrame > static_cast<uint64_t>(meshIdleFrames)) {
                Free(it->second);
                it = s.meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
