/*
 * Holds the GLSL sources as strings and turns a pair of them into a linked GL program.
 * BuildProgram picks the vertex and fragment text for a kind, puts the version line and, for the
 * mesh kinds, one #define in front, passes each stage through Compile and links the two. The mesh
 * kinds share one pair of sources, and the #define chooses the look inside them. Nothing is cached
 * and no uniform is set here: each call makes a new program that the caller owns. A GL context
 * must be current for every build.
 */
#include "engine/desktop/GlShaders.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"

namespace engine::gl {
namespace {

// GLSL lets only white space and comments stand before #version, so it is kept out of the sources
// and BuildProgram adds the #defines after it.
const char* kVersion = "#version 330 core\n";

// The surface is pushed out after the model transform, so the outline width does not grow with the
// model's scale. WATER replaces the vertex's own y: with height 2 and noise 0.75 it becomes 2 ×
// (0.75 − 0.5) = 0.5, and as the noise is clamped to 0..1 a wave stays within half the height
// either way. Perm's mask wraps lattice cell 255 + 1 to 0, so the pattern repeats without a seam.
const char* kMeshVertex = R"(
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_inflate;  // world units the surface is pushed out along its normal (outlines)
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_lightPos;

#ifdef WATER
// The waves (WaterWaves.h): a vertex at the flat local point (x, 0, z) rises to
// height × (noise(time × speed + (x, z) × scale) − 0.5), the noise being the same improved Perlin
// noise as PerlinNoise::Sample, on the same permutation.
uniform float u_waveHeight;
uniform vec2 u_waveSpeed;
uniform float u_noiseScale;
uniform float u_waveTime;
uniform ivec4 u_permutation[64];  // its 256 entries, four to an element

int Perm(int i) {
    i &= 255;
    return u_permutation[i >> 2][i & 3];
}
float Fade(float t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
float Lerp(float a, float b, float t) { return a + t * (b - a); }
float Gradient(int hash, float x, float y) {
    int h = hash & 7;
    if (h == 0) return x + y;
    if (h == 1) return -x + y;
    if (h == 2) return x - y;
    if (h == 3) return -x - y;
    if (h == 4) return x;
    if (h == 5) return -x;
    if (h == 6) return y;
    return -y;
}
float Noise(vec2 p) {
    vec2 f = floor(p);
    int xi = int(f.x) & 255;
    int yi = int(f.y) & 255;
    vec2 r = p - f;
    float u = Fade(r.x);
    float v = Fade(r.y);
    int aa = Perm(Perm(xi) + yi);
    int ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi);
    int bb = Perm(Perm(xi + 1) + yi + 1);
    float bottom = Lerp(Gradient(aa, r.x, r.y), Gradient(ba, r.x - 1.0, r.y), u);
    float top = Lerp(Gradient(ab, r.x, r.y - 1.0), Gradient(bb, r.x - 1.0, r.y - 1.0), u);
    return clamp(Lerp(bottom, top, v) * 0.5 + 0.5, 0.0, 1.0);
}
#endif

void main() {
    vec3 local = a_position;
#ifdef WATER
    local.y = u_waveHeight * (Noise(u_waveTime * u_waveSpeed + local.xz * u_noiseScale) - 0.5);
#endif
    vec3 n = normalize(u_normalMatrix * a_normal);
    vec4 world = u_model * vec4(local, 1.0);
    world.xyz += n * u_inflate;
    v_worldPos = world.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_lightPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)";

// TOON: two-step banded light with a rim; TOON_GREY: the same, pulled toward grey by
// u_saturation; GREY: smooth diffuse light in grey; WATER: the toon look, each face lit by its
// own normal (taken from how the displaced surface slopes), so the waves shade flat.
const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_lightPos;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform bool u_hasTexture;
uniform vec3 u_lightDir;    // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform float u_saturation;
uniform sampler2DShadow u_shadowMap;
uniform bool u_shadows;
uniform bool u_flatColor;   // outlines: the colour alone
out vec4 o_color;

float Shadow() {
    if (!u_shadows) return 1.0;
    vec3 p = v_lightPos.xyz / v_lightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
    float sum = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            sum += texture(u_shadowMap, vec3(p.xy + vec2(float(i), float(j)) * texel * 0.75, p.z - 0.002));
    return sum * 0.25;
}

void main() {
    if (u_flatColor) {
        o_color = u_color;
        return;
    }
    vec4 base = u_color;
    if (u_hasTexture) base *= texture(u_mainTex, v_uv);
#ifdef WATER
    vec3 n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
    if (dot(n, u_cameraPos - v_worldPos) < 0.0) n = -n;
#else
    vec3 n = normalize(v_normal);
#endif
    float ndl = max(dot(n, -u_lightDir), 0.0);
    float lit = ndl * Shadow();
    // Faces turned down get less of the sky: a cheap stand-in for occlusion.
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
#if defined(TOON) || defined(TOON_GREY) || defined(WATER)
    float band = mix(0.0, 0.55, smoothstep(0.04, 0.08, lit));
    band = mix(band, 1.0, smoothstep(0.42, 0.46, lit));
    vec3 toCamera = normalize(u_cameraPos - v_worldPos);
    // The rim outlines silhouettes; ground-like faces turned up get little of it.
    float rim = smoothstep(0.6, 0.66, 1.0 - max(dot(n, toCamera), 0.0)) * (0.25 + 0.5 * ndl) * (1.0 - 0.85 * max(n.y, 0.0));
    vec3 colour = base.rgb * mix(ambient, u_lightColor, band) + rim * 0.35 * u_lightColor;
#else
    vec3 colour = base.rgb * mix(ambient, u_lightColor, lit);
#endif
#if defined(TOON_GREY) || defined(GREY)
    float grey = dot(colour, vec3(0.299, 0.587, 0.114));
#ifdef TOON_GREY
    colour = mix(vec3(grey), colour, clamp(u_saturation, 0.0, 1.0));
#else
    colour = vec3(grey);
#endif
#endif
    o_color = vec4(colour, base.a);
}
)";

// Attribute 0 is the position as in the mesh shader. The depths are compared with v_lightPos
// there, so both passes need the same u_lightViewProj and u_model. Neither waves nor inflation are
// applied here: the shadow is that of the undisplaced mesh.
const char* kShadowVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * u_model * vec4(a_position, 1.0); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and there is no colour output.
const char* kShadowFragment = R"(
precision highp float;
void main() {}
)";

// The corner is moved along the camera's axes in world space before projection, so the quad faces
// the camera and still shrinks with distance. With unit axes a_size is the full side: size 2 and
// corner (0.5, 0.5) give one unit right and one up.
const char* kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_corner;  // -0.5..0.5
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    vec3 world = a_center + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * a_size;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Rounds the quad into a soft disc. d is 1 at the middle of an edge and about 1.41 in a corner, so
// the corners vanish; alpha is full up to 0.55 and half at 0.775. Fragments too faint to see are
// discarded, so they write no depth either.
const char* kParticleFragment = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float d = length(v_corner) * 2.0;
    float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (a < 0.004) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

// Positions are already in world space: there is no model matrix, and any width must be in the
// vertices.
const char* kLineVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* kLineFragment = R"(
precision highp float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Maps pixels to clip space with y up, as GL has it: on a screen 540 wide, x = 0, 270 and 540
// become −1, 0 and 1. Every vertex gets the same depth, so what lies on top is decided by drawing
// order.
const char* kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;  // pixels from the bottom-left corner
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_grey;     // 0..1, the greyscale effect
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_grey;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_grey = a_grey;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text coverage comes from the red channel and scales alpha alone, leaving the vertex colour as it
// is. Grey is mixed in after the texture, so it affects textured rects too, and alpha is kept.
const char* kUiFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in float v_grey;
uniform sampler2D u_texture;
uniform int u_mode;  // 0: flat colour, 1: colour × RGBA texture, 2: colour × coverage (text)
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_mode == 1) c *= texture(u_texture, v_uv);
    else if (u_mode == 2) c.a *= texture(u_texture, v_uv).r;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_color = vec4(mix(c.rgb, vec3(grey), v_grey), c.a);
}
)";

// Returns a shader the caller must delete, or 0 on failure, which GL never uses as a shader's
// name.
unsigned Compile(GLenum stage, const std::string& source, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated, and the buffer non-empty when the
        // driver reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        LogError(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ProgramName(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::Toon: return "Toon";
        case ProgramKind::ToonGreyscale: return "ToonGreyscale";
        case ProgramKind::Greyscale: return "Greyscale";
        case ProgramKind::Water: return "Water";
        case ProgramKind::ShadowDepth: return "ShadowDepth";
        case ProgramKind::Particle: return "Particle";
        case ProgramKind::Line: return "Line";
        case ProgramKind::Ui: return "Ui";
    }
    // Reached only by a value outside the enum; BuildProgram appends the name to a std::string, so
    // it must not be null.
    return "?";
}

// In the result both mesh samplers still point at texture unit 0. They differ in type, and GL
// refuses to draw with two sampler types on one unit, so the caller must give them separate units.
unsigned BuildProgram(ProgramKind kind) {
    std::string header = kVersion;
    const char* vs = kMeshVertex;
    const char* fs = kMeshFragment;
    switch (kind) {
        // With the toon bands, lit = 0.02 stays at ambient, 0.25 gives a band of 0.55 and 0.5
        // gives full light; the narrow smoothsteps only soften the edges between them.
        case ProgramKind::Toon: header += "#define TOON\n"; break;
        case ProgramKind::ToonGreyscale: header += "#define TOON_GREY\n"; break;
        case ProgramKind::Greyscale: header += "#define GREY\n"; break;
        // Both stages need this define: the vertex stage raises the waves, and the fragment stage
        // takes its normals from the raised surface, since v_normal still describes the flat one.
        case ProgramKind::Water: header += "#define WATER\n"; break;
        case ProgramKind::ShadowDepth: vs = kShadowVertex; fs = kShadowFragment; break;
        case ProgramKind::Particle: vs = kParticleVertex; fs = kParticleFragment; break;
        case ProgramKind::Line: vs = kLineVertex; fs = kLineFragment; break;
        case ProgramKind::Ui: vs = kUiVertex; fs = kUiFragment; break;
    }
    const char* name = ProgramName(kind);
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion, and goes when the program does.
    // Deleting here therefore covers the failed link below as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        LogError(std::string("shader ") + name + " does not link: " + log.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::gl
