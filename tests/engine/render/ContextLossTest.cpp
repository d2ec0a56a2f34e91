// The OpenGL context lost under a running renderer, as on a phone sent to
// the background: a frame is drawn, the context is destroyed and a new one
// made (or, as a desktop reset simulates it, the loss is signalled with the
// old one still there), and the next frame, drawn with every program,
// buffer, picture and the shadow map made again, matches the first pixel
// for pixel, with no error in the new context. Each case runs on desktop
// OpenGL and on OpenGL ES 3.0. Without a context the tests skip, or fail
// when CI is set (see OpenGlRequirement.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GlErrors.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/PictureDifference.h"

namespace fc {
namespace {

using test::GlApi;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A checker of two strong colours: a texture missing after the loss draws
// plain white or black instead, which no pixel of it matches.
std::shared_ptr<Image> Checker(Vec4 a, Vec4 b) {
    auto image = std::make_shared<Image>();
    image->width = image->height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Vec4 c = ((x / 4 + y / 4) % 2 == 0) ? a : b;
            for (int i = 0; i < 4; ++i) image->rgba.push_back(static_cast<uint8_t>(c[i] * 255.0f));
        }
    }
    return image;
}

// `pixels` as a picture that keeps none on the CPU, as the interface's
// icons are: painted for each upload, counted in `paints`.
std::shared_ptr<Image> OnDemand(std::shared_ptr<const Image> pixels, int& paints) {
    auto image = std::make_shared<Image>();
    image->width = pixels->width;
    image->height = pixels->height;
    image->paint = [pixels, &paints](std::vector<uint8_t>& out) {
        ++paints;
        out = pixels->rgba;
    };
    return image;
}

struct Case {
    GlApi api;
    bool newContext;  // the old context is destroyed and a new one made
};

std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
    return std::string(test::GlApiName(p.param.api)) +
           (p.param.newContext ? "_NewContext" : "_SameContext");
}

class ContextLossTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        std::string error;
        if (!gl_.Open(GetParam().api, kWidth, kHeight, error)) {
            if (!gl_.window) {
                FC_NO_OPENGL("no " << test::GlApiName(GetParam().api)
                                   << " context through the offscreen driver: " << error);
            }
            GTEST_FAIL() << "renderer not built: " << error;
        }
        world_ = std::make_unique<World>();
        render_ = &world_->AddSystem<RenderSystem>(std::move(gl_.renderer));
        render_->SetTargetSize(kWidth, kHeight);
        BuildScene();
    }
    void TearDown() override {
        world_.reset();  // the renderer goes before its context
        gl_.Close();
        Log::SetEcho(true);
    }

    void BuildScene() {
        GameObject& eye = world_->CreateObject("Camera");
        eye.transform.SetPosition({0, 1.5f, -5});
        eye.AddComponent<Camera>();
        GameObject& sun = world_->CreateObject("Sun");
        sun.transform.SetLocalEulerAngles({50, 30, 0});
        sun.AddComponent<DirectionalLight>();
        Box({0, 0, 0}, {8, 1, 8}, PrimitiveShape::Plane).material.color = {0.6f, 0.6f, 0.6f, 1};
        Box({-1.2f, 1, 0}, Vec3(1.5f), PrimitiveShape::Cube).material.texture =
            Checker({1, 0, 0, 1}, {0, 0, 1, 1});
        Box({1.4f, 1, 0}, Vec3(1.2f), PrimitiveShape::Sphere).material.color = {0.1f, 0.8f, 0.2f,
                                                                                1};
    }
    MeshRenderer& Box(Vec3 at, Vec3 scale, PrimitiveShape shape) {
        GameObject& o = world_->CreateObject("Box");
        o.transform.SetPosition(at);
        o.transform.SetLocalScale(scale);
        return o.AddComponent<MeshRenderer>(shape);
    }
    // A HUD icon in the top left corner, drawn through the 2D layer.
    void FillOverlay() {
        DrawList2D& overlay = render_->Overlay();
        const Vec4 white(1.0f);
        overlay.vertices = {{{8, 8}, {0, 0}, white},
                            {{72, 8}, {1, 0}, white},
                            {{72, 72}, {1, 1}, white},
                            {{8, 72}, {0, 1}, white}};
        overlay.indices = {0, 1, 2, 0, 2, 3};
        overlay.batches = {{icon_.get(), 0, 6}};
    }
    Image Draw() {
        FillOverlay();
        render_->Render();
        Image picture;
        EXPECT_TRUE(render_->ReadLastFrame(picture));
        return picture;
    }

    test::OffscreenGl gl_;
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
    int iconPaints_ = 0;
    std::shared_ptr<Image> icon_ = OnDemand(Checker({1, 1, 0, 1}, {0, 1, 1, 1}), iconPaints_);
};

TEST_P(ContextLossTest, FrameAfterTheLossMatchesTheFrameBefore) {
    const Image before = Draw();
    ASSERT_EQ(test::TakeGlErrors(), "");
    const uint8_t* iconPixel = &before.rgba[(20 * static_cast<size_t>(kWidth) + 20) * 4];
    ASSERT_TRUE(iconPixel[0] > 200 && iconPixel[1] > 200 && iconPixel[2] < 60)
        << "the icon's yellow quarter, not the plain white of a missing picture";

    render_->Backend().ContextLost();
    Image none;
    EXPECT_FALSE(render_->ReadLastFrame(none)) << "nothing drawn in the new context yet";
    if (GetParam().newContext) {
        gl_.window.reset();
        std::string error;
        ASSERT_TRUE(gl_.Open(GetParam().api, kWidth, kHeight, error)) << error;
        gl_.renderer.reset();  // only the new context is wanted
    }

    const Image after = Draw();
    EXPECT_EQ(test::TakeGlErrors(), "") << "no stale object used in the new context";
    EXPECT_EQ(iconPaints_, 2) << "the icon without CPU pixels is painted again for the new context";
    const test::PictureDifference d = test::Compare(before, after, 1);
    EXPECT_LE(d.largest, 1);
    EXPECT_EQ(d.offShare, 0.0);
    const Image again = Draw();
    EXPECT_LE(test::Compare(before, again, 1).largest, 1) << "and it keeps drawing";
}

INSTANTIATE_TEST_SUITE_P(Apis, ContextLossTest,
                         ::testing::Values(Case{GlApi::Desktop, true}, Case{GlApi::Desktop, false},
                                           Case{GlApi::Es, true}, Case{GlApi::Es, false}),
                         CaseName);

}  // namespace
}  // namespace fc
