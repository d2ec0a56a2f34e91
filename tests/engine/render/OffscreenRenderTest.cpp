// Draws a known scene through the offscreen video driver (EGL, no display
// server) and checks pixels of the picture. Without an OpenGL context the
// tests skip, or fail when CI is set (see OpenGlRequirement.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/SoftwareGlDriver.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

const bool kDriverPinned = test::PinSoftwareGlDriver();

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    int r, g, b;
};

class OffscreenRenderTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(false); }
    void Open(bool openGlEs) {
        WindowOptions options;
        options.openGlEs = openGlEs;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.mode = VideoMode::Offscreen;
        std::string error;
        window_ = Window::Open(options, error);
        if (!window_) {
            FC_NO_OPENGL("no OpenGL" << (openGlEs ? " ES" : "")
                                     << " context through the offscreen driver: " << error);
        }
        auto gl = GlRenderer::Create(error);
        ASSERT_TRUE(gl) << error;
        ASSERT_EQ(gl->IsEs(), openGlEs);
        world_ = std::make_unique<World>();
        render_ = &world_->AddSystem<RenderSystem>(std::move(gl));
        Vec2 drawable = window_->DrawableSize();
        render_->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                               window_->Size());
        BuildScene();
    }
    void TearDown() override { Close(); }
    void Close() {
        world_.reset();  // the renderer goes before its context
        window_.reset();
    }

    MeshRenderer& Box(Vec3 at, Vec3 scale, Vec4 color,
                      PrimitiveShape shape = PrimitiveShape::Cube) {
        GameObject& o = world_->CreateObject("Box");
        o.transform.SetPosition(at);
        o.transform.SetLocalScale(scale);
        return o.AddComponent<MeshRenderer>(shape, color);
    }

    void BuildScene() {
        GameObject& eye = world_->CreateObject("Camera");
        eye.transform.SetPosition({0, 1, -6});
        camera_ = &eye.AddComponent<Camera>();
        camera_->skyTopColor = {0.1f, 0.3f, 0.9f};
        camera_->skyHorizonColor = {0.8f, 0.85f, 0.9f};
        GameObject& sun = world_->CreateObject("Sun");
        sun.transform.SetLocalEulerAngles({60, 0, 0});  // travels forward and down
        sun.AddComponent<DirectionalLight>();
        Box({0, 0, 0}, Vec3(1), {0.5f, 0.5f, 0.5f, 1}, PrimitiveShape::Plane);
        Box({0, 1, 0}, Vec3(2), {0.9f, 0.1f, 0.1f, 1});  // red, in the middle
        Box({3, 1, 0}, Vec3(1), {0.1f, 0.9f, 0.1f, 1});  // green, on the right
        Box({-2.5f, 2.5f, -3}, {1.5f, 0.1f, 1.5f},
            {0.5f, 0.5f, 0.5f, 1});  // a slab casting a shadow
    }

    Rgb PixelAt(const Image& picture, Vec2 windowPixel) const {
        Vec2 scale = Vec2(picture.width, picture.height) / window_->Size();
        int x = static_cast<int>(windowPixel.x * scale.x),
            y = static_cast<int>(windowPixel.y * scale.y);
        const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Vec2 ScreenOf(Vec3 world) const {
        Vec3 s = camera_->WorldToScreenPoint(world, window_->Size());
        return {s.x, s.y};
    }
    Image Draw() {
        render_->Render();
        Image picture;
        EXPECT_TRUE(render_->ReadLastFrame(picture));
        return picture;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(OffscreenRenderTest, SkyLitCubesAndShadowLandWhereExpected) {
    Image picture = Draw();
    ASSERT_EQ(picture.width, static_cast<int>(window_->DrawableSize().x));

    // Sky at the top centre: the top colour blended towards the horizon by the
    // square of the ray's drop from straight up.
    Vec3 origin, dir;
    camera_->ScreenPointToRay({kWidth / 2.0f, 0.5f}, window_->Size(), origin, dir);
    float drop = 1.0f - dir.y;
    Vec3 sky = glm::mix(camera_->skyTopColor, camera_->skyHorizonColor, drop * drop) * 255.0f;
    Rgb top = PixelAt(picture, {kWidth / 2.0f, 0.5f});
    EXPECT_NEAR(top.r, sky.x, 4);
    EXPECT_NEAR(top.g, sky.y, 4);
    EXPECT_NEAR(top.b, sky.z, 4);

    // The red cube's sunlit front face fills the centre.
    Rgb centre = PixelAt(picture, ScreenOf({0, 1, -1}));
    EXPECT_GT(centre.r, 140);
    EXPECT_LT(centre.g, 50);
    EXPECT_LT(centre.b, 50);

    // The green cube at +X shows on the right half of the picture.
    Vec2 green = ScreenOf({3, 1, -0.5f});
    ASSERT_GT(green.x, kWidth / 2.0f);
    Rgb g = PixelAt(picture, green);
    EXPECT_GT(g.g, 140);
    EXPECT_LT(g.r, 50);

    // The slab's shadow darkens the ground beneath it; the same spot mirrored is in sunlight.
    Rgb shade = PixelAt(picture, ScreenOf({-2.5f, 0, -1.56f}));
    Rgb lit = PixelAt(picture, ScreenOf({2.5f, 0, -1.56f}));
    EXPECT_LT(shade.r + shade.g + shade.b, (lit.r + lit.g + lit.b) * 0.7)
        << "no shadow under the slab";
}

TEST_F(OffscreenRenderTest, PointLightBrightensTheShadeAndFollowsItsIntensity) {
    Vec2 spot = ScreenOf({-2.5f, 0, -1.56f});  // in the slab's shadow
    int dark = PixelAt(Draw(), spot).r;
    GameObject& lamp = world_->CreateObject("Lamp");
    lamp.transform.SetPosition({-2.5f, 0.8f, -1.56f});
    PointLight& light = lamp.AddComponent<PointLight>();
    light.color = {1.0f, 0.5f, 0.2f};
    light.range = 3.0f;
    light.intensity = 2.0f;
    int bright = PixelAt(Draw(), spot).r;
    light.intensity = 0.5f;
    int dimmer = PixelAt(Draw(), spot).r;
    EXPECT_GT(bright, dark + 60);
    EXPECT_GT(dimmer, dark + 5);
    EXPECT_LT(dimmer, bright - 40);
}

// The phone builds' OpenGL ES 3.0: the same shader bodies under the ES version line.
TEST_F(OffscreenRenderTest, SameSceneDrawsOnOpenGlEs) {
    Close();
    Open(true);
    if (!window_) return;  // Open has skipped or failed the test
    Image picture = Draw();
    Rgb centre = PixelAt(picture, ScreenOf({0, 1, -1}));
    EXPECT_GT(centre.r, 140);
    EXPECT_LT(centre.g, 50);
    Vec2 green = ScreenOf({3, 1, -0.5f});
    EXPECT_GT(PixelAt(picture, green).g, 140);
}

TEST_F(OffscreenRenderTest, OverlayIsDrawnInWindowPixelsAboveTheScene) {
    DrawList2D& overlay = render_->Overlay();
    Vec4 magenta(1, 0, 1, 1);
    overlay.vertices = {{{10, 10}, {0, 0}, magenta},
                        {{40, 10}, {1, 0}, magenta},
                        {{40, 40}, {1, 1}, magenta},
                        {{10, 40}, {0, 1}, magenta}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.batches = {{nullptr, 0, 6}};
    Image picture = Draw();
    Rgb inside = PixelAt(picture, {25, 25});
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(inside.b, 255);
    Rgb outside = PixelAt(picture, {60, 25});
    EXPECT_NE(outside.g, 0);
}

TEST_F(OffscreenRenderTest, ScreenshotWritesThePictureAsPng) {
    test::TempFolder folder;
    std::filesystem::path path = folder.File("frame.png");
    LogCapture log;
    render_->RequestScreenshot(path.string());
    render_->Render();
    ASSERT_TRUE(std::filesystem::exists(path)) << "screenshot not written";
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::memcmp(header, signature, 8), 0);
    int width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    int height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, static_cast<int>(window_->DrawableSize().x));
    EXPECT_EQ(height, static_cast<int>(window_->DrawableSize().y));
    EXPECT_EQ(log.CountLine("Screenshot written to " + path.string() + " (" +
                            std::to_string(width) + "x" + std::to_string(height) + ")"),
              1u);
    std::filesystem::remove(path);
    // Only the next frame is written.
    render_->Render();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace fc
