// Every program of the OpenGL renderer compiled and linked on desktop
// OpenGL and on OpenGL ES 3.0 (the phones' API), each by name, so a shader
// line that only one of them takes fails here with the compiler's words.
// Without an OpenGL context the tests skip, or fail when CI is set (see
// OpenGlRequirement.h).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/GlShaderSources.h"
#include "tests/support/GlErrors.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"

namespace fc {
namespace {

using test::GlApi;

struct ProgramCase {
    const char* name;
    const char* (*vertex)();
    const char* (*fragment)();
    const char* defines;
};

// The programs GlRenderer builds, with the variants of the mesh and sky programs.
const ProgramCase kPrograms[] = {
    {"mesh", glsl::MeshVertex, glsl::MeshFragment, ""},
    {"mesh lit by lamps", glsl::MeshVertex, glsl::MeshFragment, "#define FC_POINT_LIGHTS 1\n"},
    {"pictured mesh", glsl::MeshVertex, glsl::MeshFragment, "#define FC_TEXTURED 1\n"},
    {"pictured mesh lit by lamps", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_TEXTURED 1\n#define FC_POINT_LIGHTS 1\n"},
    {"shadowed mesh", glsl::MeshVertex, glsl::MeshFragment, "#define FC_SHADOWS 1\n"},
    {"shadowed mesh lit by lamps", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_POINT_LIGHTS 1\n#define FC_SHADOWS 1\n"},
    {"shadowed pictured mesh", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_TEXTURED 1\n#define FC_SHADOWS 1\n"},
    {"shadowed pictured mesh lit by lamps", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_TEXTURED 1\n#define FC_POINT_LIGHTS 1\n#define FC_SHADOWS 1\n"},
    {"box faces turned to the sun", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_SHADOWS 1\n#define FC_SUN_SIDE 1\n"},
    {"box faces turned from the sun", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_SUN_SIDE 1\n"},
    {"pictured box faces turned to the sun", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_TEXTURED 1\n#define FC_SHADOWS 1\n#define FC_SUN_SIDE 1\n"},
    {"pictured box faces turned from the sun", glsl::MeshVertex, glsl::MeshFragment,
     "#define FC_TEXTURED 1\n#define FC_SUN_SIDE 1\n"},
    {"shadow", glsl::ShadowVertex, glsl::ShadowFragment, ""},
    {"sky", glsl::SkyVertex, glsl::SkyFragment, ""},
    {"sky with the sun", glsl::SkyVertex, glsl::SkyFragment, "#define FC_SUN 1\n"},
    {"sky above the horizon", glsl::SkyVertex, glsl::SkyFragment, "#define FC_SKY_ABOVE 1\n"},
    {"sky above the horizon with the sun", glsl::SkyVertex, glsl::SkyFragment,
     "#define FC_SKY_ABOVE 1\n#define FC_SUN 1\n"},
    {"sky below the horizon", glsl::SkyVertex, glsl::SkyFragment, "#define FC_SKY_BELOW 1\n"},
    {"sky below the horizon with the sun", glsl::SkyVertex, glsl::SkyFragment,
     "#define FC_SKY_BELOW 1\n#define FC_SUN 1\n"},
    {"effect", glsl::EffectVertex, glsl::EffectFragment, ""},
    {"overlay", glsl::OverlayVertex, glsl::OverlayFragment, ""},
};

class GlProgramTest : public ::testing::TestWithParam<GlApi> {
  protected:
    void SetUp() override {
        std::string error;
        if (!gl_.Open(GetParam(), 64, 64, error) && !gl_.window) {
            FC_NO_OPENGL("no " << test::GlApiName(GetParam())
                               << " context through the offscreen driver: " << error);
        }
        // A renderer that cannot be built is the test's finding, not a reason to skip.
        es_ = GetParam() == GlApi::Es;
    }

    test::OffscreenGl gl_;
    bool es_ = false;
};

TEST_P(GlProgramTest, EveryRendererProgramCompilesAndLinks) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        GlProgram program;
        std::string error;
        EXPECT_TRUE(program.Build(c.name, c.vertex(), c.fragment(), es_, error, c.defines))
            << error;
        EXPECT_NE(program.Id(), 0u);
        EXPECT_EQ(test::TakeGlErrors(), "");
        if (c.vertex != glsl::MeshVertex) continue;
        // Every mesh variant comes with and without the fog.
        GlProgram fogged;
        const std::string withFog = std::string(c.defines) + "#define FC_FOG 1\n";
        EXPECT_TRUE(fogged.Build(c.name, c.vertex(), c.fragment(), es_, error, withFog.c_str()))
            << "with fog: " << error;
        EXPECT_EQ(test::TakeGlErrors(), "");
    }
    EXPECT_TRUE(gl_.renderer) << "the renderer itself was not built";
}

// Lines desktop GLSL takes and GLSL ES 3.00 does not: the ES compile above
// finds them. `body` is a fragment shader body after the prelude.
struct DesktopOnlyCase {
    const char* name;
    const char* body;
};

const DesktopOnlyCase kDesktopOnly[] = {
    {"int to float in a declaration", "out vec4 c;\nvoid main() { float x = 1; c = vec4(x); }\n"},
    {"int to float in an expression",
     "out vec4 c;\nvoid main() { int i = 2; c = vec4(0.5 * i); }\n"},
    {"noperspective input",
     "noperspective in float v;\nout vec4 c;\nvoid main() { c = vec4(v); }\n"},
};

TEST_P(GlProgramTest, DesktopOnlyLinesFailOnlyOnEs) {
    const char* vertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    for (const DesktopOnlyCase& c : kDesktopOnly) {
        SCOPED_TRACE(c.name);
        GlProgram program;
        std::string error;
        bool built = program.Build("probe", vertex, c.body, es_, error);
        EXPECT_EQ(built, !es_) << error;
        if (!built) {
            EXPECT_NE(error.find("probe fragment shader: "), std::string::npos) << error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothApis, GlProgramTest, ::testing::Values(GlApi::Desktop, GlApi::Es),
                         [](const auto& api) { return std::string(test::GlApiName(api.param)); });

}  // namespace
}  // namespace fc
