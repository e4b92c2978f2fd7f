#pragma once
// The GLSL programs the renderer draws with. Sources are written as "#version 330 core" but keep
// to what GLSL ES 3.00 also offers (no geometry stages, no layout on uniforms, precision
// qualifiers given), so a phone build can swap only the version line.

#include <string>

namespace engine::gl {

// The first four draw meshes, one per ShaderKind, in its order.
enum class ProgramKind { Toon, ToonGreyscale, Greyscale, Water, ShadowDepth, Particle, Line, Ui };

// Compiles and links one program; a compile or link error is logged with the program's name
// and the driver's message, and 0 is returned.
unsigned BuildProgram(ProgramKind kind);
const char* ProgramName(ProgramKind kind);

}  // namespace engine::gl
