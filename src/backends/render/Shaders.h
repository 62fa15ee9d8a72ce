#pragma once
#include <string>
#include <string_view>

namespace glacier {

/// The two GLSL dialects the shaders are written for: desktop OpenGL 3.3 core and OpenGL ES 3.0
/// (phones). One body each; only the prelude (version line and precision) differs.
enum class GlslDialect { Core330, Es300 };

enum class ShaderStage { Vertex, Fragment };

/// The programs of the renderer: the world's flat meshes (boxes, quads, planes) opaque and
/// transparent (with the blob shadows' radial fade), its rounded ones (spheres, cylinders,
/// capsules: the highlight per pixel) the same, the sky, the user interface.
enum class ShaderProgram { World, WorldFaded, WorldRound, WorldRoundFaded, Sky, Ui };

/// The sky's grid of cells over the screen (see the sky's vertex shader): columns, rows.
constexpr int kSkyGridColumns = 24, kSkyGridRows = 40;

/// Complete source text of one stage of a program in the given dialect.
std::string ShaderSource(ShaderProgram program, ShaderStage stage, GlslDialect dialect);

/// Name of a program for logs and test output.
std::string_view ShaderProgramName(ShaderProgram program);

}  // namespace glacier
