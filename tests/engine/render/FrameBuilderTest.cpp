#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/BatchAt.h"
#include "tests/support/SkyFormula.h"

namespace fc {
namespace {

class FrameBuilderTest : public ::testing::Test {
  protected:
    FrameBuilderTest() {
        render_ = &world_.AddSystem<RenderSystem>(std::make_unique<NullRenderer>());
        render_->SetTargetSize(1280, 720);
        camera_ = &world_.CreateObject("Camera").AddComponent<Camera>();
    }
    MeshRenderer& Mesh(PrimitiveShape shape, Vec3 at) {
        GameObject& o = world_.CreateObject("Mesh");
        o.transform.SetPosition(at);
        return o.AddComponent<MeshRenderer>(shape);
    }
    const RenderFrame& Draw() {
        render_->Render();
        return render_->LastFrame();
    }

    World world_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(FrameBuilderTest, CullsWhatTheCameraCannotSeeAndGroupsTheRest) {
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 1;
    picture->rgba = {255, 255, 255, 255};
    // The visible meshes by where they stand: the position tells an instance's kind.
    struct Placed {
        PrimitiveShape shape;
        bool textured;
        Vec3 at;
    };
    const Placed visible[] = {{PrimitiveShape::Cube, false, {0, 0, 5}},
                              {PrimitiveShape::Sphere, false, {1, 0, 20}},
                              {PrimitiveShape::Cube, false, {-1, 0, 7}},
                              {PrimitiveShape::Sphere, false, {2, 1, 20}},
                              {PrimitiveShape::Cube, true, {0, 0, 9}}};
    for (const Placed& p : visible) {
        MeshRenderer& m = Mesh(p.shape, p.at);
        if (p.textured) m.material.texture = picture;
    }
    Mesh(PrimitiveShape::Cube, {0, 0, -5});    // behind
    Mesh(PrimitiveShape::Cube, {100, 0, 5});   // far off to the right
    Mesh(PrimitiveShape::Cube, {0, 0, 2000});  // beyond the far plane
    const RenderFrame& f = Draw();
    EXPECT_EQ(f.culledInstances, 3);
    ASSERT_EQ(f.instances.size(), 5u);
    ASSERT_EQ(f.batches.size(), 3u) << "plain cubes, the textured cube, spheres";
    int cubes = 0, texturedCubes = 0, spheres = 0;
    std::vector<int> drawn(std::size(visible), 0);  // times each visible mesh is drawn
    uint32_t next = 0;                              // batches follow one another without gaps
    for (const MeshBatch& b : f.batches) {
        int& count = b.shape == PrimitiveShape::Sphere ? spheres
                     : b.texture == picture.get()      ? texturedCubes
                                                       : cubes;
        count += static_cast<int>(b.instanceCount);
        EXPECT_EQ(b.firstInstance, next);
        next = b.firstInstance + b.instanceCount;
        ASSERT_LE(next, f.instances.size());
        // Every batch's instances really are of its kind.
        for (uint32_t i = b.firstInstance; i < next; ++i) {
            Vec3 at(f.instances[i].model[3]);
            auto it = std::find_if(std::begin(visible), std::end(visible),
                                   [&](const Placed& p) { return p.at == at; });
            ASSERT_NE(it, std::end(visible)) << "instance " << i << " is no visible mesh";
            ++drawn[static_cast<size_t>(it - std::begin(visible))];
            EXPECT_EQ(it->shape, b.shape) << "instance " << i;
            EXPECT_EQ(it->textured, b.texture == picture.get()) << "instance " << i;
        }
    }
    EXPECT_EQ(next, f.instances.size());
    EXPECT_EQ(drawn, std::vector<int>(std::size(visible), 1)) << "each visible mesh drawn once";
    EXPECT_EQ(cubes, 2);
    EXPECT_EQ(texturedCubes, 1);
    EXPECT_EQ(spheres, 2);
}

TEST_F(FrameBuilderTest, RoundShapesGetCoarserWithDistanceBoxesDoNot) {
    Mesh(PrimitiveShape::Sphere, {0, 0, 3});
    Mesh(PrimitiveShape::Sphere, {0, 0, 100});
    Mesh(PrimitiveShape::Cube, {0, 0, 3});
    Mesh(PrimitiveShape::Cube, {0, 0, 100});
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.batches.size(), 3u) << "near sphere, far sphere, both cubes";
    int nearLod = -1, farLod = -1;
    for (const MeshBatch& b : f.batches) {
        if (b.shape == PrimitiveShape::Cube) {
            EXPECT_EQ(b.instanceCount, 2u);
            continue;
        }
        float z = f.instances[b.firstInstance].model[3][2];
        (z < 50.0f ? nearLod : farLod) = b.lod;
    }
    EXPECT_EQ(nearLod, 0);
    EXPECT_EQ(farLod, kMeshLodCount - 1);
    EXPECT_LT(PrimitiveMeshes::Get(PrimitiveShape::Sphere, farLod).indices.size(),
              PrimitiveMeshes::Get(PrimitiveShape::Sphere, nearLod).indices.size());
}

TEST_F(FrameBuilderTest, NearerInstancesComeFirstWithinABatch) {
    Mesh(PrimitiveShape::Cube, {0, 0, 30});
    Mesh(PrimitiveShape::Cube, {0, 0, 5});
    Mesh(PrimitiveShape::Cube, {0, 0, 12});
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.instances.size(), 3u);
    EXPECT_FLOAT_EQ(f.instances[0].model[3][2], 5.0f);
    EXPECT_FLOAT_EQ(f.instances[1].model[3][2], 12.0f);
    EXPECT_FLOAT_EQ(f.instances[2].model[3][2], 30.0f);
}

TEST_F(FrameBuilderTest, AFloorUnderTheCameraComesAfterWhatStandsOnIt) {
    // The floor's centre is nearer than the far crate, but the floor hides
    // nothing standing on it and is hidden wherever the crates are.
    Mesh(PrimitiveShape::Cube, {0, 0, 40});
    GameObject& floor = Mesh(PrimitiveShape::Cube, {0, -2, 20}).GetObject();
    floor.transform.SetLocalScale({60.0f, 1.0f, 120.0f});
    Mesh(PrimitiveShape::Cube, {0, 0, 8});
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.instances.size(), 3u);
    EXPECT_FLOAT_EQ(f.instances[0].model[3][2], 8.0f);
    EXPECT_FLOAT_EQ(f.instances[1].model[3][2], 40.0f);
    EXPECT_FLOAT_EQ(f.instances[2].model[3][1], -2.0f) << "the floor goes last";
}

TEST_F(FrameBuilderTest, BoxBarelyInsideTheViewEdgeIsKept) {
    // A cube whose centre is just outside the left edge but whose side pokes in.
    float halfWidthAt10 = std::tan(glm::radians(30.0f)) * 10.0f * (1280.0f / 720.0f);
    Mesh(PrimitiveShape::Cube, {-(halfWidthAt10 + 0.4f), 0, 10});
    Mesh(PrimitiveShape::Cube, {-(halfWidthAt10 + 1.3f), 0, 10});
    const RenderFrame& f = Draw();
    EXPECT_EQ(f.instances.size(), 1u);
    EXPECT_EQ(f.culledInstances, 1);
}

TEST_F(FrameBuilderTest, ShadowCastersComeFromTheShadowBoxNotTheView) {
    GameObject& sunObject = world_.CreateObject("Sun");
    sunObject.transform.SetLocalEulerAngles({50, 30, 0});
    sunObject.AddComponent<DirectionalLight>();
    Mesh(PrimitiveShape::Cube, {0, 0, 5});
    Mesh(PrimitiveShape::Cube, {0, 0, 6}).castShadows = false;
    Mesh(PrimitiveShape::Cube, {0, 0, -3});   // behind the camera, inside the box
    Mesh(PrimitiveShape::Cube, {0, 0, 500});  // far outside the box
    const RenderFrame& f = Draw();
    EXPECT_TRUE(f.shadows);
    EXPECT_EQ(f.instances.size(), 3u);
    EXPECT_EQ(f.shadowInstances.size(), 2u);
}

// A sun straight down and a box 20 m wide centred 10 m ahead: what lies in
// the box's column (at any height) can be in shadow, what lies wholly
// outside it cannot and is drawn without the lookup; a frame without
// shadows draws everything without it.
// A batch is fogged when its bounds reach past the fog's start along the
// view; wholly nearer, the fog adds nothing and it is drawn without. The
// camera looks along +z from the origin; the fog starts at 20 m.
TEST_F(FrameBuilderTest, OnlyBatchesReachingPastTheFogStartAreFogged) {
    camera_->fogEnabled = true;
    camera_->fogStart = 20.0f;
    camera_->fogEnd = 100.0f;
    struct Case {
        const char* name;
        Vec3 at, scale;
        bool fogged;
    };
    const Case cases[] = {{"near", {0, 0, 5}, Vec3(1), false},
                          {"ending just short of the start", {2, 0, 19}, Vec3(1.8f), false},
                          {"ending just past it", {-2, 0, 19}, Vec3(2.2f), true},
                          {"long, from near into the fog", {0, 2, 12}, {1, 1, 20}, true},
                          {"far", {0, 0, 60}, Vec3(1), true},
                          {"off to the side, near along the view", {30, 0, 15}, Vec3(1), false}};
    for (const Case& c : cases)
        Mesh(PrimitiveShape::Cube, c.at).GetTransform().SetLocalScale(c.scale);
    auto flagOf = [](const RenderFrame& f, Vec3 at) {
        const MeshBatch* b = test::BatchAt(f, at);
        return b != nullptr ? int(b->fogged) : -1;  // -1: not drawn
    };
    camera_->fieldOfView = 120.0f;  // sees the one off to the side
    const RenderFrame& f = Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagOf(f, c.at), int(c.fogged));
    }
    EXPECT_EQ(f.batches.size(), 2u) << "the cubes in one batch without fog and one with";
    camera_->fogEnabled = false;
    const RenderFrame& clear = Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagOf(clear, c.at), 0) << "fogged in a frame without fog";
    }
}

TEST_F(FrameBuilderTest, OnlyBatchesInTheShadowColumnAreShadowed) {
    GameObject& sunObject = world_.CreateObject("Sun");
    sunObject.transform.SetLocalEulerAngles({90, 0, 0});
    DirectionalLight& sun = sunObject.AddComponent<DirectionalLight>();
    sun.shadowDistance = 20.0f;
    camera_->fieldOfView = 120.0f;  // sees far below and above the box
    struct Case {
        const char* name;
        Vec3 at;
        float size;
        bool shadowed;
    };
    const Case cases[] = {{"inside", {0, 0, 5}, 1, true},
                          {"far below, under the box", {1, -25, 18}, 1, true},
                          {"high above, over the box", {-1, 25, 18}, 1, true},
                          {"straddling the side", {10.2f, 0, 12}, 1, true},
                          {"ahead of the box", {0, 0, 40}, 1, false},
                          {"beside the box", {14, 0, 25}, 1, false},
                          {"a huge one around it all", {0, 0, 30}, 60, true}};
    for (const Case& c : cases)
        Mesh(PrimitiveShape::Cube, c.at).GetTransform().SetLocalScale(Vec3(c.size));
    auto flagOf = [](const RenderFrame& f, Vec3 at) {
        const MeshBatch* b = test::BatchAt(f, at);
        return b != nullptr ? int(b->shadowed) : -1;  // -1: not drawn
    };
    const RenderFrame& f = Draw();
    ASSERT_TRUE(f.shadows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagOf(f, c.at), int(c.shadowed));
    }
    EXPECT_EQ(f.batches.size(), 2u) << "the cubes in one shadowed and one unshadowed batch";
    sun.shadows = false;
    const RenderFrame& plain = Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagOf(plain, c.at), 0) << "shadowed in a frame without shadows";
    }
}

TEST_F(FrameBuilderTest, UsesTheFourNearestLitPointLights) {
    for (int i = 0; i < 6; ++i) {
        GameObject& o = world_.CreateObject("Light");
        o.transform.SetPosition({0, 0, 2.0f + 10.0f * static_cast<float>(i)});
        PointLight& l = o.AddComponent<PointLight>();
        l.range = 5.0f;
        if (i == 1) l.intensity = 0.0f;  // faded out
    }
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.pointLights.size(), 4u);
    EXPECT_FLOAT_EQ(f.pointLights[0].position.z, 2.0f);
    EXPECT_FLOAT_EQ(f.pointLights[1].position.z, 22.0f);
    EXPECT_FLOAT_EQ(f.pointLights[3].position.z, 42.0f);
}

TEST_F(FrameBuilderTest, PointLightIntensityChangesShowNextFrame) {
    PointLight& l = world_.CreateObject("Flash").AddComponent<PointLight>();
    l.color = Vec3(1.0f, 0.5f, 0.0f);
    l.intensity = 2.0f;
    EXPECT_EQ(Draw().pointLights.at(0).color, Vec3(2.0f, 1.0f, 0.0f));
    l.intensity = 0.5f;
    EXPECT_EQ(Draw().pointLights.at(0).color, Vec3(0.5f, 0.25f, 0.0f));
}

TEST_F(FrameBuilderTest, EffectsFaceTheCamera) {
    GameObject& flash = world_.CreateObject("Flash");
    flash.transform.SetPosition({0, 0, 4});
    flash.AddComponent<Billboard>().size = 2.0f;
    LineRenderer& tracer = world_.CreateObject("Tracer").AddComponent<LineRenderer>();
    tracer.useWorldSpace = true;
    tracer.start = {0, -1, 3};
    tracer.end = {0, 1, 3};
    tracer.width = 0.2f;
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.effectVertices.size(), 12u);
    ASSERT_EQ(f.effectBatches.size(), 1u);
    for (const EffectVertex& v : f.effectVertices) {
        EXPECT_TRUE(v.position.z == 3.0f || v.position.z == 4.0f) << "flat towards a camera on -Z";
    }
    // The tracer spreads sideways (X) by its width, the flash by its size.
    EXPECT_FLOAT_EQ(std::abs(f.effectVertices[0].position.x), 0.1f);
    EXPECT_FLOAT_EQ(std::abs(f.effectVertices[6].position.x), 1.0f);
}

TEST_F(FrameBuilderTest, HighestDepthCameraWinsAndDisabledCamerasDropOut) {
    GameObject& other = world_.CreateObject("Other");
    other.transform.SetPosition({0, 10, 0});
    Camera& second = other.AddComponent<Camera>();
    second.depth = 1;
    EXPECT_EQ(Draw().cameraPosition, Vec3(0, 10, 0));
    second.SetEnabled(false);
    EXPECT_EQ(Draw().cameraPosition, Vec3(0, 0, 0));
    camera_->SetEnabled(false);
    EXPECT_FALSE(Draw().hasCamera);
}

TEST_F(FrameBuilderTest, DestroyedMeshLeavesTheRegistry) {
    MeshRenderer& m = Mesh(PrimitiveShape::Cube, {0, 0, 5});
    EXPECT_EQ(Draw().instances.size(), 1u);
    world_.Destroy(m.GetObject());
    world_.Frame(0.016f);
    EXPECT_TRUE(render_->Meshes().empty());
    EXPECT_TRUE(Draw().instances.empty());
}

TEST_F(FrameBuilderTest, CameraMapsRightToTheRightOfThePicture) {
    camera_->GetTransform().SetPosition({0, 0, -10});
    Vec2 size(1280, 720);
    Vec3 right = camera_->WorldToScreenPoint({2, 0, 0}, size);
    Vec3 up = camera_->WorldToScreenPoint({0, 2, 0}, size);
    EXPECT_GT(right.x, 640.0f);
    EXPECT_NEAR(right.y, 360.0f, 1e-3f);
    EXPECT_LT(up.y, 360.0f) << "window pixels grow downwards";
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
    // Turned to look along +X, the old right (+X) is straight ahead and +Z is on the left.
    camera_->GetTransform().SetPosition({0, 0, 0});
    camera_->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(camera_->WorldToScreenPoint({10, 0, 0}, size).x, 640.0f, 1e-2f);
    EXPECT_LT(camera_->WorldToScreenPoint({10, 0, 2}, size).x, 640.0f);
    Vec3 origin, dir;
    camera_->ScreenPointToRay(camera_->WorldToScreenPoint({10, 3, -2}, size), size, origin, dir);
    EXPECT_NEAR(glm::dot(dir, glm::normalize(Vec3(10, 3, -2))), 1.0f, 1e-4f);
}

TEST_F(FrameBuilderTest, NullRendererCountsTheCallsItWouldMake) {
    Mesh(PrimitiveShape::Cube, {0, 0, 5});
    Mesh(PrimitiveShape::Cone, {0, 0, 6});
    render_->Overlay().batches.push_back({nullptr, 0, 0});
    DrawList2D other;
    other.batches.push_back({nullptr, 0, 0});
    render_->AttachLayer(other);
    Draw();
    EXPECT_EQ(render_->Backend().DrawCalls(), 4);
    render_->DetachLayer(other);
    EXPECT_TRUE(render_->Overlay().batches.empty()) << "the 2D layer is cleared once drawn";
    Image out;
    EXPECT_FALSE(render_->ReadLastFrame(out));
}

// Rows under skyFirstRow are filled with the ground colour instead of being
// shaded: every pixel there must be one the sky shader paints that colour
// (within half a colour step), for level, tilted, rolled and steep views,
// with a high sun, a low bright one and none; a level view must skip rows.
TEST_F(FrameBuilderTest, SkyRowsLeftToTheClearShowOnlyTheGroundColour) {
    struct Case {
        const char* name;
        float pitch, roll, fov;  // degrees; pitch > 0 looks down
        float sunPitch;          // degrees above the horizon; < -90: no sun
        bool skipsRows;          // a quarter of the rows or more are left to the clear
    };
    const Case cases[] = {
        {"level, high sun", 0, 0, 60, 42, true},    {"level, low sun", 0, 0, 60, 4, false},
        {"looking down", 35, 0, 60, 42, true},      {"looking up", -40, 0, 60, 42, false},
        {"rolled", 5, 25, 75, 42, false},           {"slightly rolled", 15, 8, 60, 42, true},
        {"wide, no sun", 10, -10, 100, -100, true}, {"straight down", 89, 0, 60, 42, true}};
    Atmosphere& sky = world_.CreateObject("Sky").AddComponent<Atmosphere>();
    sky.sunGlow = {1.0f, 0.9f, 0.7f};
    GameObject& sunObject = world_.CreateObject("Sun");
    DirectionalLight& sun = sunObject.AddComponent<DirectionalLight>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->fieldOfView = c.fov;
        camera_->GetTransform().SetLocalEulerAngles({c.pitch, 30.0f, c.roll});
        sun.SetEnabled(c.sunPitch > -90.0f);
        sunObject.transform.SetLocalEulerAngles({c.sunPitch, 30.0f, 0.0f});
        const RenderFrame& f = Draw();
        ASSERT_GE(f.skyFirstRow, 0);
        ASSERT_LE(f.skyFirstRow, f.height);
        if (c.skipsRows) {
            EXPECT_GE(f.skyFirstRow, f.height / 4);
        }
        Mat4 inverse = glm::inverse(f.viewProjection);
        float worst = 0.0f;
        for (int row = 0; row < f.skyFirstRow; ++row) {
            for (int x = 0; x < f.width; x += 8) {
                Vec2 ndc((x + 0.5f) / f.width * 2.0f - 1.0f, (row + 0.5f) / f.height * 2.0f - 1.0f);
                Vec4 far = inverse * Vec4(ndc, 1.0f, 1.0f);
                Vec3 shaded = test::SkyColour(f, Vec3(far) / far.w - f.cameraPosition);
                Vec3 diff = glm::abs(shaded - f.skyGround);
                worst = std::max({worst, diff.x, diff.y, diff.z});
            }
        }
        EXPECT_LT(worst, 0.5f / 255.0f);
    }
    camera_->clearMode = ClearMode::SolidColor;
    EXPECT_EQ(Draw().skyFirstRow, 0) << "no sky, nothing to skip";
}

// Twice the signed area of a polygon: > 0 when its corners run anticlockwise.
float TwiceSignedArea(const RenderFrame::ScreenPolygon& poly) {
    float area = 0.0f;
    for (int i = 0; i < poly.count; ++i) {
        Vec2 a = poly.corners[i], b = poly.corners[(i + 1) % poly.count];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// How far a point lies inside a convex polygon (either winding): > 0 inside
// every edge, < 0 outside one, about 0 on the boundary; -1 for no polygon.
float InsideBy(const RenderFrame::ScreenPolygon& poly, Vec2 p) {
    if (poly.count < 3) return -1.0f;
    const float winding = TwiceSignedArea(poly) > 0.0f ? 1.0f : -1.0f;
    float nearest = 1e9f;
    for (int i = 0; i < poly.count; ++i) {
        Vec2 a = poly.corners[i], b = poly.corners[(i + 1) % poly.count];
        Vec2 edge = b - a;
        float cross = edge.x * (p.y - a.y) - edge.y * (p.x - a.x);
        nearest = std::min(nearest, winding * cross / glm::length(edge));
    }
    return nearest;
}

// The screen goes to the sky in two parts cut along the horizon: every point
// whose view ray climbs lies in the upper part, every point whose ray falls
// in the lower, the two together cover the screen once, for level, tilted,
// rolled and vertical views; a view without the horizon has one part empty.
TEST_F(FrameBuilderTest, SkyPartsMeetAtTheHorizon) {
    struct Case {
        const char* name;
        float pitch, roll, fov;  // degrees; pitch > 0 looks down
        bool bothParts;
    };
    const Case cases[] = {{"level", 0, 0, 60, true},          {"looking down", 25, 0, 60, true},
                          {"looking up", -25, 0, 60, true},   {"rolled", 5, 30, 75, true},
                          {"on its side", 0, 90, 60, true},   {"steeply down", 70, 10, 60, false},
                          {"straight up", -89, 0, 60, false}, {"wide", 10, -10, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->fieldOfView = c.fov;
        camera_->GetTransform().SetLocalEulerAngles({c.pitch, 30.0f, c.roll});
        const RenderFrame& f = Draw();
        ASSERT_TRUE(f.skySplit);
        EXPECT_EQ(f.skyAbove.count >= 3 && f.skyBelow.count >= 3, c.bothParts);
        EXPECT_NEAR(std::abs(TwiceSignedArea(f.skyAbove)) + std::abs(TwiceSignedArea(f.skyBelow)),
                    8.0f, 2e-4f);
        Mat4 inverse = glm::inverse(f.viewProjection);
        for (float y = -0.99f; y < 1.0f; y += 0.06f) {
            for (float x = -0.99f; x < 1.0f; x += 0.06f) {
                Vec4 far = inverse * Vec4(x, y, 1.0f, 1.0f);
                Vec3 ray = glm::normalize(Vec3(far) / far.w - f.cameraPosition);
                if (std::abs(ray.y) < 1e-3f) continue;  // on the horizon itself
                const bool climbs = ray.y > 0.0f;
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                EXPECT_GT(InsideBy(climbs ? f.skyAbove : f.skyBelow, {x, y}), -1e-5f);
                EXPECT_LT(InsideBy(climbs ? f.skyBelow : f.skyAbove, {x, y}), 1e-5f);
            }
        }
    }
    camera_->clearMode = ClearMode::SolidColor;
    EXPECT_FALSE(Draw().skySplit) << "no sky, nothing to split";
}

// The most the sun adds to any pixel of the frame's sky with `glow`
// (sampled every 8 pixels).
float WorstGlow(const RenderFrame& f, Vec3 glow) {
    Mat4 inverse = glm::inverse(f.viewProjection);
    float worst = 0.0f;
    for (int y = 0; y < f.height; y += 8) {
        for (int x = 0; x < f.width; x += 8) {
            Vec2 ndc((x + 0.5f) / f.width * 2.0f - 1.0f, (y + 0.5f) / f.height * 2.0f - 1.0f);
            Vec4 far = inverse * Vec4(ndc, 1.0f, 1.0f);
            Vec3 dir = glm::normalize(Vec3(far) / far.w - f.cameraPosition);
            float toSun = std::max(glm::dot(dir, -f.sunDirection), 0.0f);
            float halo = std::pow(toSun, 600.0f) * 2.0f + std::pow(toSun, 14.0f) * 0.22f;
            worst = std::max(worst, halo * std::max({glow.x, glow.y, glow.z}));
        }
    }
    return worst;
}

// The sky draws the sun's disc and halo only when they can show: the
// builder blackens the glow when no pixel would get half a colour step of
// it, and keeps it in the cases where some pixel gets that much.
TEST_F(FrameBuilderTest, SunGlowIsDroppedOnlyWhereItCannotShow) {
    struct Case {
        const char* name;
        float elevation, bearing;  // of the sun from the camera's forward, degrees
        float fov;
        bool kept;
    };
    const Case cases[] = {{"ahead", 20, 0, 60, true},
                          {"behind", 20, 180, 60, false},
                          {"just beyond the side, its halo in", 20, 62, 60, true},
                          {"well beyond the side", 20, 120, 60, false},
                          {"beside, a very wide view", 10, 100, 150, true},
                          {"behind, a very wide view", 10, 150, 150, false}};
    const Vec3 glow{1.0f, 0.9f, 0.7f};
    Atmosphere& sky = world_.CreateObject("Sky").AddComponent<Atmosphere>();
    sky.sunGlow = glow;
    GameObject& sunObject = world_.CreateObject("Sun");
    sunObject.AddComponent<DirectionalLight>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->fieldOfView = c.fov;
        // The light travels away from where the sun is seen.
        sunObject.transform.SetLocalEulerAngles({c.elevation, 180.0f + c.bearing, 0.0f});
        const RenderFrame& f = Draw();
        const bool kept = f.sunGlow != Vec3(0.0f);
        EXPECT_EQ(kept, c.kept);
        if (!kept) {
            EXPECT_LT(WorstGlow(f, glow), 0.5f / 255.0f) << "dropped a glow that shows";
        } else {
            EXPECT_EQ(f.sunGlow, glow);
            EXPECT_GE(WorstGlow(f, glow), 0.5f / 255.0f) << "the case's glow never shows";
        }
    }
}

}  // namespace
}  // namespace fc
