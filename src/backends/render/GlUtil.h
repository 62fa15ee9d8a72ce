#pragma once
#include <epoxy/gl.h>

#include <string>

#include "backends/render/Shaders.h"

namespace glacier {

/// The GLSL dialect of the current context (ES 3.0 on phones, 3.3 core on desktops).
GlslDialect CurrentDialect();

/// Compiles and links one of the renderer's programs for the current context; 0 with `error`
/// set (the compiler's log) when that fails.
GLuint BuildProgram(ShaderProgram program, std::string& error);

/// Counts the draw calls of a frame.
struct DrawCounter {
    static inline int calls = 0;
};

}  // namespace glacier
