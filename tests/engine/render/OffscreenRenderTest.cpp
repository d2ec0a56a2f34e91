// Draws a known scene through the offscreen video driver (EGL, no display
// server) and checks pixels of the picture, each case on desktop OpenGL and
// on OpenGL ES 3.0 (the phones' API); then the same busy scene on both,
// compared pixel by pixel. Without an OpenGL context the tests skip, or fail
// when CI is set (see OpenGlRequirement.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureResampler.h"
#include "engine/render/PngWriter.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/BatchAt.h"
#include "tests/support/GlErrors.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/SkyFormula.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

using test::GlApi;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    int r, g, b;
};

// A world drawn by the OpenGL renderer of an offscreen window: the ground,
// a red cube in the middle, a green one on the right, and a slab in the air
// whose shadow falls on the ground at the left, under a sun and a sky.
class SceneRig {
  public:
    // False when there is no context or no renderer; `noContext` tells which.
    bool Open(GlApi api, std::string& error, bool& noContext) {
        noContext = false;
        if (!gl_.Open(api, kWidth, kHeight, error)) {
            noContext = !gl_.window;
            return false;
        }
        world_ = std::make_unique<World>();
        render_ = &world_->AddSystem<RenderSystem>(std::move(gl_.renderer));
        Vec2 drawable = gl_.window->DrawableSize();
        render_->SetTargetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                               gl_.window->Size());
        BuildScene();
        return true;
    }
    ~SceneRig() { Close(); }
    void Close() {
        world_.reset();  // the renderer goes before its context
        gl_.Close();
    }

    MeshRenderer& Box(Vec3 at, Vec3 scale, Vec4 color,
                      PrimitiveShape shape = PrimitiveShape::Cube) {
        GameObject& o = world_->CreateObject("Box");
        o.transform.SetPosition(at);
        o.transform.SetLocalScale(scale);
        return o.AddComponent<MeshRenderer>(shape, color);
    }

    Rgb PixelAt(const Image& picture, Vec2 windowPixel) const {
        Vec2 scale = Vec2(picture.width, picture.height) / gl_.window->Size();
        int x = static_cast<int>(windowPixel.x * scale.x),
            y = static_cast<int>(windowPixel.y * scale.y);
        const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Vec2 ScreenOf(Vec3 world) const {
        Vec3 s = camera_->WorldToScreenPoint(world, gl_.window->Size());
        return {s.x, s.y};
    }
    Image Draw() {
        render_->Render();
        Image picture;
        EXPECT_TRUE(render_->ReadLastFrame(picture));
        return picture;
    }

    Window& window() { return *gl_.window; }
    World& world() { return *world_; }
    RenderSystem& render() { return *render_; }
    Camera& camera() { return *camera_; }

  private:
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

    test::OffscreenGl gl_;
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

// Opens `rig` on `api`, or ends the test: a skip (a failure under CI) when
// the driver gives no such context, a failure when the renderer cannot be
// built in it.
#define FC_OPEN_RIG(rig, api)                                                                   \
    do {                                                                                        \
        std::string error_;                                                                     \
        bool noContext_ = false;                                                                \
        if (!(rig).Open((api), error_, noContext_)) {                                           \
            if (noContext_) {                                                                   \
                FC_NO_OPENGL("no " << test::GlApiName(api)                                      \
                                   << " context through the offscreen driver: " << error_);     \
            }                                                                                   \
            GTEST_FAIL() << "renderer not built on " << test::GlApiName(api) << ": " << error_; \
        }                                                                                       \
    } while (false)

class OffscreenRenderTest : public ::testing::TestWithParam<GlApi> {
  protected:
    void SetUp() override { FC_OPEN_RIG(rig_, GetParam()); }

    SceneRig rig_;
};

TEST_P(OffscreenRenderTest, SkyLitCubesAndShadowLandWhereExpected) {
    Image picture = rig_.Draw();
    ASSERT_EQ(picture.width, static_cast<int>(rig_.window().DrawableSize().x));

    // Sky at the top centre: the top colour blended towards the horizon by the
    // square of the ray's drop from straight up.
    Vec3 origin, dir;
    rig_.camera().ScreenPointToRay({kWidth / 2.0f, 0.5f}, rig_.window().Size(), origin, dir);
    float drop = 1.0f - dir.y;
    Vec3 sky =
        glm::mix(rig_.camera().skyTopColor, rig_.camera().skyHorizonColor, drop * drop) * 255.0f;
    Rgb top = rig_.PixelAt(picture, {kWidth / 2.0f, 0.5f});
    EXPECT_NEAR(top.r, sky.x, 4);
    EXPECT_NEAR(top.g, sky.y, 4);
    EXPECT_NEAR(top.b, sky.z, 4);

    // The red cube's sunlit front face fills the centre.
    Rgb centre = rig_.PixelAt(picture, rig_.ScreenOf({0, 1, -1}));
    EXPECT_GT(centre.r, 140);
    EXPECT_LT(centre.g, 50);
    EXPECT_LT(centre.b, 50);

    // The green cube at +X shows on the right half of the picture.
    Vec2 green = rig_.ScreenOf({3, 1, -0.5f});
    ASSERT_GT(green.x, kWidth / 2.0f);
    Rgb g = rig_.PixelAt(picture, green);
    EXPECT_GT(g.g, 140);
    EXPECT_LT(g.r, 50);

    // The slab's shadow darkens the ground beneath it; the same spot mirrored is in sunlight.
    Rgb shade = rig_.PixelAt(picture, rig_.ScreenOf({-2.5f, 0, -1.56f}));
    Rgb lit = rig_.PixelAt(picture, rig_.ScreenOf({2.5f, 0, -1.56f}));
    EXPECT_LT(shade.r + shade.g + shade.b, (lit.r + lit.g + lit.b) * 0.7)
        << "no shadow under the slab";
}

// A roof far wider than a small shadow box: the ground under it inside the
// box is shaded, the ground beyond the box is as sunlit as open ground in it
// (the shadow map's edge texels, read for every point outside, take no
// caster's depth).
TEST_P(OffscreenRenderTest, ShadowsEndAtTheShadowBoxEdge) {
    DirectionalLight* sun = rig_.world().FindFirst<DirectionalLight>();
    ASSERT_NE(sun, nullptr);
    sun->shadowDistance = 8.0f;  // a box 8 m wide, centred 4 m ahead of the camera
    rig_.Box({0, -0.06f, 10}, {200, 0.1f, 200}, {0.5f, 0.5f, 0.5f, 1});  // ground out to 110 m
    const Vec2 inBox = rig_.ScreenOf({1.5f, 0, -3});
    const Vec2 beyondBox = rig_.ScreenOf({-12, 0, 25});
    Rgb open = rig_.PixelAt(rig_.Draw(), inBox);
    rig_.Box({0, 6, 10}, {60, 0.2f, 60}, {0.5f, 0.5f, 0.5f, 1});
    Image roofed = rig_.Draw();
    Rgb shaded = rig_.PixelAt(roofed, inBox), beyond = rig_.PixelAt(roofed, beyondBox);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (open.r + open.g + open.b) * 0.8)
        << "no roof shadow inside the box";
    EXPECT_NEAR(beyond.r, open.r, 3) << "shadow beyond the box";
    EXPECT_NEAR(beyond.g, open.g, 3);
    EXPECT_NEAR(beyond.b, open.b, 3);
}

// The render system has the shadow map drawn ahead of the rest of the frame
// (DrawShadows). The picture must be the one of the map drawn within Draw,
// and a Draw of another frame than the one whose map went ahead (the sun
// turned, a caster added) must draw its own map.
TEST_P(OffscreenRenderTest, ShadowMapDrawnAheadServesOnlyItsOwnFrame) {
    Renderer& backend = rig_.render().Backend();
    auto drawnAlone = [&](const RenderFrame& f) {
        backend.Draw(f);
        Image picture;
        EXPECT_TRUE(backend.ReadPixels(picture));
        return picture;
    };
    Image ahead = rig_.Draw();
    const RenderFrame first = rig_.render().LastFrame();
    ASSERT_TRUE(first.shadows);
    EXPECT_EQ(test::Compare(drawnAlone(first), ahead, 0).largest, 0);

    DirectionalLight* sun = rig_.world().FindFirst<DirectionalLight>();
    ASSERT_NE(sun, nullptr);
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"the sun turned",
         [&] {
             sun->GetTransform().SetLocalEulerAngles({50, 30, 0});
         }},
        {"a caster added",
         [&] {
             rig_.Box({1.5f, 2.5f, -3}, {1, 0.1f, 1}, Vec4(1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const RenderFrame before = rig_.render().LastFrame();
        c.apply();
        Image expected = rig_.Draw();
        const RenderFrame after = rig_.render().LastFrame();
        ASSERT_GT(test::Compare(drawnAlone(before), expected).offShare, 0.0)
            << "the change shows nowhere";
        backend.DrawShadows(before);
        EXPECT_EQ(test::Compare(drawnAlone(after), expected, 0).largest, 0);
    }
}

// Twin boxes under a low sun behind the camera, one inside the small
// shadow box's column (drawn in two parts: faces turned to the sun with the
// shadow lookup, faces turned from it without) and one far outside it
// (drawn whole without the lookup): the sunlit front faces must come out
// alike, and so must the side faces the sun does not reach, and the side
// must be darker than the front.
TEST_P(OffscreenRenderTest, BoxOutsideTheShadowColumnIsLitLikeItsTwinInside) {
    DirectionalLight* sun = rig_.world().FindFirst<DirectionalLight>();
    ASSERT_NE(sun, nullptr);
    sun->shadowDistance = 8.0f;
    sun->GetTransform().SetLocalEulerAngles({30, 0, 0});  // lights the faces turned to the camera
    const Vec3 nearAt{1.5f, 0.5f, -3.0f}, farAt{-12.0f, 1.0f, 25.0f};
    rig_.Box(nearAt, Vec3(1), {0.6f, 0.5f, 0.3f, 1});
    rig_.Box(farAt, Vec3(2), {0.6f, 0.5f, 0.3f, 1});
    Image picture = rig_.Draw();
    const RenderFrame& f = rig_.render().LastFrame();
    auto shadowedAt = [&](Vec3 at) {
        const MeshBatch* b = test::BatchAt(f, at);
        return b != nullptr ? int(b->shadowed) : -1;
    };
    EXPECT_EQ(shadowedAt(nearAt), 1);
    EXPECT_EQ(shadowedAt(farAt), 0);
    Rgb nearFace = rig_.PixelAt(picture, rig_.ScreenOf(nearAt - Vec3(0, 0, 0.5f)));
    Rgb farFace = rig_.PixelAt(picture, rig_.ScreenOf(farAt - Vec3(0, 0, 1.0f)));
    EXPECT_GT(nearFace.r, 100) << "the face is not sunlit";
    EXPECT_NEAR(farFace.r, nearFace.r, 2);
    EXPECT_NEAR(farFace.g, nearFace.g, 2);
    EXPECT_NEAR(farFace.b, nearFace.b, 2);
    // The camera sees the near box's left side and the far box's right side.
    Rgb nearSide = rig_.PixelAt(picture, rig_.ScreenOf(nearAt - Vec3(0.5f, 0, 0)));
    Rgb farSide = rig_.PixelAt(picture, rig_.ScreenOf(farAt + Vec3(1.0f, 0, 0)));
    EXPECT_LT(nearSide.r + 40, nearFace.r) << "the side is lit or missing";
    EXPECT_NEAR(farSide.r, nearSide.r, 2);
    EXPECT_NEAR(farSide.g, nearSide.g, 2);
    EXPECT_NEAR(farSide.b, nearSide.b, 2);
}

// Boxes wholly nearer than the fog's start are drawn without the fog; twins
// side by side, one of them long enough to reach into the fog, show the same
// front face where the fog has not begun, both with and without the sun.
TEST_P(OffscreenRenderTest, BoxBeforeTheFogIsDrawnLikeItsTwinReachingIntoIt) {
    Camera& camera = rig_.camera();
    camera.fogEnabled = true;
    camera.fogColor = {0.9f, 0.2f, 0.9f};  // far from every surface's colour
    camera.fogStart = 5.0f;
    camera.fogEnd = 6.0f;
    // The camera stands at z = -6 looking along +z: the short box ends at a
    // view depth of 4.4, the long one at 5.6, and their fronts at 3.6.
    const Vec3 shortAt{-1.0f, 3.0f, -2.0f}, longAt{1.0f, 3.0f, -1.4f};
    rig_.Box(shortAt, Vec3(0.8f), {0.6f, 0.5f, 0.3f, 1});
    rig_.Box(longAt, {0.8f, 0.8f, 2.0f}, {0.6f, 0.5f, 0.3f, 1});
    Image picture = rig_.Draw();
    const RenderFrame& f = rig_.render().LastFrame();
    auto foggedAt = [&](Vec3 at) {
        const MeshBatch* b = test::BatchAt(f, at);
        return b != nullptr ? int(b->fogged) : -1;
    };
    ASSERT_EQ(foggedAt(shortAt), 0);
    ASSERT_EQ(foggedAt(longAt), 1);
    const Rgb shortFace = rig_.PixelAt(picture, rig_.ScreenOf(shortAt - Vec3(0, 0, 0.4f)));
    const Rgb longFace = rig_.PixelAt(picture, rig_.ScreenOf(longAt - Vec3(0, 0, 1.0f)));
    EXPECT_GT(shortFace.r, 60) << "the face is missing";
    EXPECT_NEAR(longFace.r, shortFace.r, 1);
    EXPECT_NEAR(longFace.g, shortFace.g, 1);
    EXPECT_NEAR(longFace.b, shortFace.b, 1);
    // The long box's far end is in the fog: the side the camera sees turns
    // to the fog's colour there, and not at its near end.
    const Rgb sideNear = rig_.PixelAt(picture, rig_.ScreenOf(longAt + Vec3(-0.4f, 0, -0.8f)));
    const Rgb sideFar = rig_.PixelAt(picture, rig_.ScreenOf(longAt + Vec3(-0.4f, 0, 0.9f)));
    EXPECT_GT(sideFar.b, sideNear.b + 40) << "no fog on the long box's far end";
}

// The sky goes in two parts cut along the horizon, each with its half of the
// formula: looking away from the scene, rolled, so that the cut crosses the
// screen aslant, every pixel on both sides and along the cut comes out as
// the formula says, with no seam and no part missing.
TEST_P(OffscreenRenderTest, SkyFollowsItsFormulaAcrossATiltedHorizon) {
    rig_.camera().GetTransform().SetLocalEulerAngles({6.0f, 180.0f, 25.0f});
    Atmosphere& air = rig_.world().CreateObject("Sky").AddComponent<Atmosphere>();
    air.skyGroundColor = {0.35f, 0.25f, 0.15f};  // apart from the horizon's
    Image picture = rig_.Draw();
    const RenderFrame& f = rig_.render().LastFrame();
    ASSERT_TRUE(f.skySplit);
    ASSERT_GE(f.skyAbove.count, 3);
    ASSERT_GE(f.skyBelow.count, 3);
    ASSERT_EQ(picture.width, f.width);
    const Mat4 inverse = glm::inverse(f.viewProjection);
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = y % 4; x < picture.width; x += 4) {
            Vec2 ndc((x + 0.5f) / picture.width * 2.0f - 1.0f,
                     1.0f - (y + 0.5f) / picture.height * 2.0f);
            Vec4 far = inverse * Vec4(ndc, 1.0f, 1.0f);
            Vec3 want = test::SkyColour(f, Vec3(far) / far.w - f.cameraPosition);
            const uint8_t* got = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                int expected =
                    static_cast<int>(std::lround(std::clamp(want[c], 0.0f, 1.0f) * 255.0f));
                worst = std::max(worst, std::abs(got[c] - expected));
            }
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_P(OffscreenRenderTest, PointLightBrightensTheShadeAndFollowsItsIntensity) {
    Vec2 spot = rig_.ScreenOf({-2.5f, 0, -1.56f});  // in the slab's shadow
    int dark = rig_.PixelAt(rig_.Draw(), spot).r;
    GameObject& lamp = rig_.world().CreateObject("Lamp");
    lamp.transform.SetPosition({-2.5f, 0.8f, -1.56f});
    PointLight& light = lamp.AddComponent<PointLight>();
    light.color = {1.0f, 0.5f, 0.2f};
    light.range = 3.0f;
    light.intensity = 2.0f;
    int bright = rig_.PixelAt(rig_.Draw(), spot).r;
    light.intensity = 0.5f;
    int dimmer = rig_.PixelAt(rig_.Draw(), spot).r;
    EXPECT_GT(bright, dark + 60);
    EXPECT_GT(dimmer, dark + 5);
    EXPECT_LT(dimmer, bright - 40);
}

TEST_P(OffscreenRenderTest, OverlayIsDrawnInWindowPixelsAboveTheScene) {
    DrawList2D& overlay = rig_.render().Overlay();
    Vec4 magenta(1, 0, 1, 1);
    overlay.vertices = {{{10, 10}, {0, 0}, magenta},
                        {{40, 10}, {1, 0}, magenta},
                        {{40, 40}, {1, 1}, magenta},
                        {{10, 40}, {0, 1}, magenta}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.batches = {{nullptr, 0, 6}};
    Image picture = rig_.Draw();
    Rgb inside = rig_.PixelAt(picture, {25, 25});
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(inside.b, 255);
    Rgb outside = rig_.PixelAt(picture, {60, 25});
    EXPECT_NE(outside.g, 0);
}

TEST_P(OffscreenRenderTest, ScreenshotWritesThePictureAsPng) {
    test::TempFolder folder;
    std::filesystem::path path = folder.File("frame.png");
    LogCapture log;
    rig_.render().RequestScreenshot(path.string());
    rig_.render().Render();
    ASSERT_TRUE(std::filesystem::exists(path)) << "screenshot not written";
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::memcmp(header, signature, 8), 0);
    int width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    int height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, static_cast<int>(rig_.window().DrawableSize().x));
    EXPECT_EQ(height, static_cast<int>(rig_.window().DrawableSize().y));
    EXPECT_EQ(log.CountLine("Screenshot written to " + path.string() + " (" +
                            std::to_string(width) + "x" + std::to_string(height) + ")"),
              1u);
    std::filesystem::remove(path);
    // Only the next frame is written.
    rig_.render().Render();
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(BothApis, OffscreenRenderTest,
                         ::testing::Values(GlApi::Desktop, GlApi::Es),
                         [](const auto& api) { return std::string(test::GlApiName(api.param)); });

// A checkerboard of two colours in squares of `cell` pixels.
std::shared_ptr<Image> Checkers(int size, int cell, Rgb a, Rgb b) {
    auto image = std::make_shared<Image>();
    image->width = image->height = size;
    image->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c = ((x / cell + y / cell) % 2 == 0) ? a : b;
            uint8_t* p = &image->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    }
    image->version = 1;
    return image;
}

// A whole picture drawn smaller than itself at a fractional place is moved
// to whole pixels and drawn one texel to a pixel from a copy shrunk to that
// size; the same picture drawn larger than itself, or only part of it, is
// drawn filtered as before and still shows; a quad reading one point of it
// is that texel's colour throughout.
TEST_P(OffscreenRenderTest, WholePictureDrawnSmallerGoesOneTexelToAPixel) {
    auto picture = Checkers(64, 8, {230, 200, 40}, {40, 60, 200});
    const Vec2 scale = Vec2(640, 360) / rig_.window().Size();
    ASSERT_EQ(scale, Vec2(1.0f)) << "the case expects one window pixel to a drawable pixel";
    DrawList2D& overlay = rig_.render().Overlay();
    const Vec4 white(1.0f);
    auto quad = [&](Vec2 lo, Vec2 hi, Vec2 uvHi) {
        auto first = static_cast<uint32_t>(overlay.vertices.size());
        overlay.vertices.insert(overlay.vertices.end(), {{lo, {0, 0}, white},
                                                         {{hi.x, lo.y}, {uvHi.x, 0}, white},
                                                         {hi, uvHi, white},
                                                         {{lo.x, hi.y}, {0, uvHi.y}, white}});
        auto at = static_cast<uint32_t>(overlay.indices.size());
        overlay.indices.insert(overlay.indices.end(),
                               {first, first + 1, first + 2, first, first + 2, first + 3});
        overlay.batches.push_back({picture.get(), at, 6});
    };
    // The list is emptied after each frame; the shrunk copy is made for a
    // size drawn two frames running.
    Image shot;
    for (int frame = 0; frame < 2; ++frame) {
        quad({100.3f, 50.6f}, {132.7f, 82.4f}, {1, 1});  // whole: pixels [100, 133) x [51, 82)
        quad({200, 50}, {328, 178}, {1, 1});             // larger than the picture
        quad({400, 50}, {464, 114}, {0.5f, 1});          // its left half
        quad({1e30f, 1e30f}, {3e30f, 3e30f}, {1, 1});    // far off and vast: left to the filter
        quad({std::nanf(""), 0}, {10, 10}, {1, 1});      // no place at all
        // Plain colour: every corner reads the middle of the first cell.
        quad({500, 50}, {540.5f, 90.5f}, {1, 1});
        for (size_t v = overlay.vertices.size() - 4; v < overlay.vertices.size(); ++v)
            overlay.vertices[v].uv = Vec2(4.0f / 64.0f);
        shot = rig_.Draw();
    }
    std::vector<uint8_t> expected;
    ASSERT_TRUE(PictureResampler::Shrink(picture->rgba.data(), 64, 64, 33, 31, expected));
    int worst = 0;
    for (int y = 51; y < 82; ++y) {
        for (int x = 100; x < 133; ++x) {
            Rgb c = rig_.PixelAt(shot, {x + 0.5f, y + 0.5f});
            const uint8_t* e = &expected[(static_cast<size_t>(y - 51) * 33 + (x - 100)) * 4];
            worst =
                std::max({worst, std::abs(c.r - e[0]), std::abs(c.g - e[1]), std::abs(c.b - e[2])});
        }
    }
    EXPECT_LE(worst, 1) << "not the shrunk copy, one texel to a pixel";
    Rgb outside = rig_.PixelAt(shot, {99.5f, 60.5f});
    Rgb inside = rig_.PixelAt(shot, {100.5f, 60.5f});
    EXPECT_FALSE(outside.r == inside.r && outside.g == inside.g && outside.b == inside.b)
        << "the picture spread past its whole pixels";
    for (Vec2 at : {Vec2(500.5f, 50.5f), Vec2(520, 70), Vec2(539.5f, 89.5f)}) {
        Rgb c = rig_.PixelAt(shot, at);
        EXPECT_TRUE(c.r == 230 && c.g == 200 && c.b == 40)
            << "plain quad at " << at.x << ", " << at.y << ": " << c.r << " " << c.g << " " << c.b;
    }
    for (float left : {200.0f, 400.0f}) {
        SCOPED_TRACE(left);
        bool yellow = false, blue = false;
        for (float x = left + 2; x < left + 62; x += 3) {
            Rgb c = rig_.PixelAt(shot, {x, 80});
            yellow = yellow || c.r > c.b + 60;
            blue = blue || c.b > c.r + 60;
        }
        EXPECT_TRUE(yellow && blue) << "the filtered picture is missing";
    }
    EXPECT_EQ(test::TakeGlErrors(), "");
}

// An icon is mostly transparent margin: drawn one texel to a pixel, only its
// covered texels are drawn, and the picture must come out as the whole
// copy blended over the scene, to the last pixel of its edges.
TEST_P(OffscreenRenderTest, MostlyTransparentPictureComesOutWholeToItsEdges) {
    auto picture = Checkers(64, 8, {230, 200, 40}, {40, 60, 200});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool block = x >= 17 && x < 45 && y >= 10 && y < 50;
            const bool speck = x == 3 && y == 61;  // a lone half-covered texel
            picture->rgba[static_cast<size_t>(y * 64 + x) * 4 + 3] = block ? 255 : speck ? 128 : 0;
        }
    }
    const Vec2 lo(300, 40), hi(332, 72);  // whole pixels, half the picture's size
    const Image scene = rig_.Draw();
    Image shot;
    for (int frame = 0; frame < 2; ++frame) {  // the copy is made for a size held two frames
        DrawList2D& overlay = rig_.render().Overlay();
        const Vec4 white(1.0f);
        overlay.vertices = {{lo, {0, 0}, white},
                            {{hi.x, lo.y}, {1, 0}, white},
                            {hi, {1, 1}, white},
                            {{lo.x, hi.y}, {0, 1}, white}};
        overlay.indices = {0, 1, 2, 0, 2, 3};
        overlay.batches = {{picture.get(), 0, 6}};
        shot = rig_.Draw();
    }
    std::vector<uint8_t> copy;
    ASSERT_TRUE(PictureResampler::Shrink(picture->rgba.data(), 64, 64, 32, 32, copy));
    int worst = 0, covered = 0;
    for (int y = 36; y < 76; ++y) {
        for (int x = 296; x < 336; ++x) {
            const Vec2 at(x + 0.5f, y + 0.5f);
            const Rgb under = rig_.PixelAt(scene, at), got = rig_.PixelAt(shot, at);
            int want[3] = {under.r, under.g, under.b};
            if (x >= 300 && x < 332 && y >= 40 && y < 72) {
                const uint8_t* t = &copy[static_cast<size_t>((y - 40) * 32 + (x - 300)) * 4];
                covered += t[3] > 0 ? 1 : 0;
                const float a = t[3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    want[c] = static_cast<int>(std::lround(t[c] * a + want[c] * (1.0f - a)));
            }
            worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                              std::abs(got.b - want[2])});
        }
    }
    EXPECT_GT(covered, 14 * 20) << "the case needs its block and speck";
    EXPECT_LE(worst, 2) << "pixels of the picture lost, moved or spread";
    EXPECT_EQ(test::TakeGlErrors(), "");
}

// Everything else the renderer draws, added to the rig's scene: a pictured
// crate, a lamp, fog, a soft glow and a pictured smoke puff, and a pictured
// 2D panel on top. `picture` is shared by the crate, the puff and the panel.
void AddBusyParts(SceneRig& rig, const std::shared_ptr<Image>& picture) {
    rig.Box({-1.8f, 0.5f, -2.0f}, Vec3(1), {1, 1, 1, 1}).material.texture = picture;
    GameObject& lamp = rig.world().CreateObject("Lamp");
    lamp.transform.SetPosition({1.5f, 0.6f, -2.5f});
    PointLight& light = lamp.AddComponent<PointLight>();
    light.color = {0.3f, 0.6f, 1.0f};
    light.range = 3.0f;
    light.intensity = 2.0f;
    Camera& camera = rig.camera();
    camera.fogEnabled = true;
    camera.fogStart = 2.0f;
    camera.fogEnd = 30.0f;
    GameObject& flash = rig.world().CreateObject("Flash");
    flash.transform.SetPosition({1.2f, 1.6f, -2.0f});
    Billboard& glow = flash.AddComponent<Billboard>();
    glow.size = 0.8f;
    glow.glow = true;
    GameObject& smoke = rig.world().CreateObject("Smoke");
    smoke.transform.SetPosition({-0.6f, 2.2f, -2.0f});
    Billboard& puff = smoke.AddComponent<Billboard>();
    puff.size = 1.0f;
    puff.color = {0.8f, 0.8f, 0.8f, 0.6f};
    puff.texture = picture;
    DrawList2D& overlay = rig.render().Overlay();
    Vec4 tint(1, 1, 1, 0.8f);
    overlay.vertices = {{{420, 20}, {0, 0}, tint},
                        {{620, 20}, {1, 0}, tint},
                        {{620, 120}, {1, 1}, tint},
                        {{420, 120}, {0, 1}, tint}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.batches = {{picture.get(), 0, 6}};
}

// The phones' shaders are the desktop's under another version line, and the
// renderer takes no other path on ES: the same frame must come out the same,
// with no call refused by the ES context on the way.
TEST(OpenGlEsRenderTest, BusySceneMatchesDesktopOpenGl) {
    auto picture = Checkers(64, 8, {230, 200, 40}, {40, 60, 200});
    Image pictures[2];
    for (GlApi api : {GlApi::Desktop, GlApi::Es}) {
        SCOPED_TRACE(test::GlApiName(api));
        SceneRig rig;
        FC_OPEN_RIG(rig, api);
        ASSERT_EQ(test::TakeGlErrors(), "") << "left by setting up";
        AddBusyParts(rig, picture);
        rig.render().Render();
        EXPECT_EQ(test::TakeGlErrors(), "") << "refused while drawing";
        ASSERT_TRUE(rig.render().ReadLastFrame(pictures[api == GlApi::Es ? 1 : 0]));
        const RenderFrame& frame = rig.render().LastFrame();
        EXPECT_FALSE(frame.pointLights.empty());
        EXPECT_FALSE(frame.effectBatches.empty());
        // The crate shows its picture: both colours of the checkers across its front.
        const Image& shot = pictures[api == GlApi::Es ? 1 : 0];
        bool yellow = false, blue = false;
        for (float x = -2.2f; x <= -1.4f; x += 0.05f) {
            Rgb c = rig.PixelAt(shot, rig.ScreenOf({x, 0.3f, -2.5f}));
            yellow = yellow || c.r > c.b + 60;
            blue = blue || c.b > c.r + 60;
        }
        EXPECT_TRUE(yellow && blue) << "the crate's picture is missing";
    }
    const Image& desktop = pictures[0];
    const Image& es = pictures[1];
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    test::PictureDifference d = test::Compare(desktop, es);
    EXPECT_LT(d.offShare, 0.001) << "largest channel difference " << d.largest;
    // Measured with Mesa's software driver: one step in one pixel of 1500.
    EXPECT_LE(d.largest, 8);
    // FC_TEST_PICTURES names a folder to keep both pictures in, to look at them.
    if (const char* keep = std::getenv("FC_TEST_PICTURES"); keep != nullptr && *keep != '\0') {
        PngWriter::Write(desktop, std::string(keep) + "/busy-desktop.png");
        PngWriter::Write(es, std::string(keep) + "/busy-es.png");
    }
}

}  // namespace
}  // namespace fc
