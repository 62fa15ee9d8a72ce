/*
 * Turns a ShaderProgram into a linked GL program for the current context. The context's version
 * string picks the GLSL dialect, both stages are compiled from source in that dialect, and the two
 * are then linked. Each step needs the one before, so the first failure ends the build with 0 and
 * the driver's log in `error`, prefixed with the program's name and the step.
 */
#include "backends/render/GlUtil.h"

#include <cstring>

namespace glacier {
namespace {

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Holds at most 2047 characters of the log plus the terminator; longer logs are cut.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlslDialect CurrentDialect() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string falls to Core330 as well.
    return v && std::strstr(v, "OpenGL ES") ? GlslDialect::Es300 : GlslDialect::Core330;
}

GLuint BuildProgram(ShaderProgram program, std::string& error) {
    const GlslDialect d = CurrentDialect();
    const std::string name(ShaderProgramName(program));
    GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource(program, ShaderStage::Vertex, d), error);
    if (!vs) {
        error = name + " vertex shader: " + error;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(program, ShaderStage::Fragment, d), error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + error;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion, so they last as long as p does and deleting p
    // frees all three.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = name + " program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace glacier
