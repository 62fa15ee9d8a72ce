/*
 * Checks the shader sources in two ways: the driver builds each listed program in a live GL
 * context, and glslangValidator reads every program, stage and dialect from files written to the
 * build directory. The second check needs no GL context, only the tool on the path, and skips
 * without it.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GlFixture.h"
#include "backends/render/GlUtil.h"
#include "backends/render/Shaders.h"

using namespace glacier;
using namespace glacier::test;

namespace {

// Both tests loop over this list, so a program left out of it goes unchecked.
constexpr ShaderProgram kPrograms[] = {ShaderProgram::World, ShaderProgram::WorldFaded, ShaderProgram::WorldRound,
                                       ShaderProgram::WorldRoundFaded, ShaderProgram::Sky, ShaderProgram::Ui};

class Shaders : public GlTest {};

TEST_F(Shaders, EveryProgramCompilesAndLinksOnThisGl) {
    for (ShaderProgram p : kPrograms) {
        std::string error;
        const GLuint prog = BuildProgram(p, error);
        EXPECT_NE(prog, 0u) << ShaderProgramName(p) << ": " << error;
        glDeleteProgram(prog);
    }
}

// The phone's dialect cannot be compiled by a desktop driver; the reference compiler checks it.
bool HaveGlslang() { return std::system("glslangValidator --version > /dev/null 2>&1") == 0; }

TEST(ShaderText, BothDialectsPassTheReferenceCompiler) {
    if (!HaveGlslang()) GTEST_SKIP() << "glslangValidator (Debian package glslang-tools) is not installed";
    for (GlslDialect d : {GlslDialect::Core330, GlslDialect::Es300})
        for (ShaderProgram p : kPrograms)
            for (ShaderStage st : {ShaderStage::Vertex, ShaderStage::Fragment}) {
                // The validator picks the stage from the .vert or .frag extension.
                const std::string path = std::string(GLACIER_BINARY_DIR) + "/shader_" + std::string(ShaderProgramName(p)) +
                                         (d == GlslDialect::Es300 ? "_es" : "_core") +
                                         (st == ShaderStage::Vertex ? ".vert" : ".frag");
                // The temporary stream closes at the end of this statement, so the file is
                // complete before the validator opens it.
                std::ofstream(path) << ShaderSource(p, st, d);
                const std::string cmd = "glslangValidator " + path + " > " + path + ".log 2>&1";
                EXPECT_EQ(std::system(cmd.c_str()), 0) << path << "\n" << std::ifstream(path + ".log").rdbuf();
            }
}

}  // namespace
