#pragma once
#include <string>
#include <string_view>

namespace glacier {

/// The two GLSL dialects the shaders are written for: desktop OpenGL 3.3 core and OpenGL ES 3.0
/// (phones). One body each; only the prelude (version line and precision) differs.
enum class GlslDialect { Core330, Es300 };

enum class ShaderStage { Vertex, Fragment };

/// The programs of the renderer.
enum class ShaderProgram { World, Sky, Ui };

/// Complete source text of one stage of a program in the given dialect.
std::string ShaderSource(ShaderProgram program, ShaderStage stage, GlslDialect dialect);

/// Name of a program for logs and test output.
std::string_view ShaderProgramName(ShaderProgram program);

}  // namespace glacier
