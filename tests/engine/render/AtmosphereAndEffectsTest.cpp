// The sky and fog an environment sets, the order in which effects are
// drawn, and short-lived effects that fade and remove themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FadingEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderSystem.h"

namespace fc {
namespace {

// Builds a small world with one camera and a NullRenderer, draws frames into it and checks what
// the render system put in each RenderFrame. The render tests set up components, call Draw and
// read the returned frame, while the FadingEffect tests advance game time with Step and look at
// the objects themselves. The camera's own fog is off, so fog in a frame can only come from an
// Atmosphere. Tests that change a setting draw again before checking its effect.
class AtmosphereAndEffectsTest : public ::testing::Test {
  protected:
    AtmosphereAndEffectsTest() {
        render_ = &world_.AddSystem<RenderSystem>(std::make_unique<NullRenderer>());
        render_->SetTargetSize(1280, 720);
        camera_ = &world_.CreateObject("Camera").AddComponent<Camera>();
        camera_->fogEnabled = false;
    }
    // Colours and distances are set here rather than left at defaults, so the tests can compare
    // exact values; the fog runs from 20 to 90, a valid range that a test can then break.
    Atmosphere& AddAtmosphere() {
        Atmosphere& a = world_.CreateObject("Sky").AddComponent<Atmosphere>();
        a.skyTopColor = {0.1f, 0.2f, 0.3f};
        a.fogColor = {0.4f, 0.5f, 0.6f};
        a.fogStart = 20.0f;
        a.fogEnd = 90.0f;
        return a;
    }
    // The result refers to the render system's latest frame, not a copy made here, so finish
    // checking one frame before calling Draw again.
    const RenderFrame& Draw() {
        render_->Render();
        return render_->LastFrame();
    }
    // Runs whole frames of 0.02 s. The 1e-4 margin stops rounding in the summed t from adding a
    // frame: Step(0.26f) runs 13 frames and Step(0.04f) runs 2.
    void Step(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) world_.Frame(0.02f);
    }

    // The world holds the system and the camera; the two pointers below only refer into it and are
    // valid as long as it lives.
    World world_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(AtmosphereAndEffectsTest, AtmosphereReplacesTheCamerasSkyAndFogWhileEnabled) {
    Atmosphere& a = AddAtmosphere();
    const RenderFrame& f = Draw();
    EXPECT_TRUE(f.fog);
    EXPECT_EQ(f.skyTop, a.skyTopColor);
    EXPECT_EQ(f.fogColor, a.fogColor);
    EXPECT_FLOAT_EQ(f.fogStart, 20.0f);
    EXPECT_FLOAT_EQ(f.fogEnd, 90.0f);
    a.SetEnabled(false);
    const RenderFrame& g = Draw();
    EXPECT_FALSE(g.fog) << "the camera's own settings are back";
    EXPECT_EQ(g.skyTop, camera_->skyTopColor);
}

TEST_F(AtmosphereAndEffectsTest, OutOfRangeSettingsAreRefusedWithOneLineAndTheCamerasKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        const char* field;  // named in the refusal
        std::function<void(Atmosphere&)> spoil;
    };
    // Each case spoils one setting of an otherwise default Atmosphere. Setting fogEnd to 10
    // therefore relies on the default fogStart being above 10.
    const Case cases[] = {
        {"negative colour", "skyTopColor", [](Atmosphere& a) { a.skyTopColor.y = -0.1f; }},
        {"colour above 4", "sunGlow", [](Atmosphere& a) { a.sunGlow.x = 4.5f; }},
        {"NaN colour", "fogColor", [nan](Atmosphere& a) { a.fogColor.z = nan; }},
        {"infinite colour", "skyGroundColor", [inf](Atmosphere& a) { a.skyGroundColor.x = inf; }},
        {"fog ends before it starts", "fogEnd", [](Atmosphere& a) { a.fogEnd = 10.0f; }},
        {"fog ends where it starts", "fogEnd", [](Atmosphere& a) { a.fogEnd = a.fogStart; }},
        {"negative fog start", "fogStart", [](Atmosphere& a) { a.fogStart = -1.0f; }},
        {"NaN fog start", "fogStart", [nan](Atmosphere& a) { a.fogStart = nan; }},
        {"fog beyond its limit", "fogEnd", [](Atmosphere& a) { a.fogEnd = 2e5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps an earlier refused sky from affecting the next one's
        // frame or log count.
        World world;
        RenderSystem& render = world.AddSystem<RenderSystem>(std::make_unique<NullRenderer>());
        Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
        camera.fogEnabled = false;
        Atmosphere& a = world.CreateObject("Sky").AddComponent<Atmosphere>();
        c.spoil(a);
        std::string why;
        EXPECT_FALSE(a.Validate(why));
        EXPECT_NE(why.find(c.field), std::string::npos) << why;
        // Capturing starts after the direct Validate call, so the count below covers only what the
        // three renders log.
        LogCapture log;
        for (int i = 0; i < 3; ++i) render.Render();
        EXPECT_FALSE(render.LastFrame().fog);
        EXPECT_EQ(render.LastFrame().skyTop, camera.skyTopColor);
        size_t refusals = 0;
        for (const LogEntry& e : log.Entries()) {
            if (e.isError && e.text.find("'Sky' refused") != std::string::npos) ++refusals;
        }
        EXPECT_EQ(refusals, 1u) << "refused once, not every frame";
    }
}

// An end of 5 lies before the start of 20, so the first frame has no fog. Raising it to 60 must
// take effect at the next draw, without the component being enabled again or replaced.
TEST_F(AtmosphereAndEffectsTest, ARefusedAtmosphereIsUsedOnceMended) {
    Atmosphere& a = AddAtmosphere();
    a.fogEnd = 5.0f;
    LogCapture log;
    EXPECT_FALSE(Draw().fog);
    a.fogEnd = 60.0f;
    EXPECT_TRUE(Draw().fog);
    EXPECT_FLOAT_EQ(render_->LastFrame().fogEnd, 60.0f);
}

TEST_F(AtmosphereAndEffectsTest, TheSunWithTheHighestPriorityLightsTheFrame) {
    auto sun = [&](Vec3 color, int priority) -> DirectionalLight& {
        DirectionalLight& l = world_.CreateObject("Sun").AddComponent<DirectionalLight>();
        l.color = color;
        l.priority = priority;
        return l;
    };
    sun({1, 0, 0}, 0);
    DirectionalLight& environment = sun({0, 1, 0}, 1);
    sun({0, 0, 1}, 1);  // a tie: the earlier one keeps it
    EXPECT_EQ(Draw().sunColor, Vec3(0, 1, 0));
    // With the green sun off, blue at priority 1 must win over red at 0, although red was created
    // first.
    environment.SetEnabled(false);
    EXPECT_EQ(Draw().sunColor, Vec3(0, 0, 1));
}

TEST_F(AtmosphereAndEffectsTest, GlowingEffectsAreDrawnAfterBlendedOnesInTheirOwnBatches) {
    // Registered glow, smoke, glow: the smoke must still come first.
    auto billboard = [&](float x, bool glow) {
        GameObject& o = world_.CreateObject(glow ? "Fire" : "Smoke");
        o.transform.SetPosition({x, 0, 5});
        o.AddComponent<Billboard>().glow = glow;
    };
    billboard(-1.0f, true);
    billboard(0.0f, false);
    billboard(1.0f, true);
    LineRenderer& tracer = world_.CreateObject("Tracer").AddComponent<LineRenderer>();
    tracer.useWorldSpace = true;
    tracer.start = {0, -1, 4};
    tracer.end = {0, 1, 4};
    tracer.glow = true;
    const RenderFrame& f = Draw();
    ASSERT_EQ(f.effectBatches.size(), 2u);
    EXPECT_FALSE(f.effectBatches[0].glow);
    EXPECT_EQ(f.effectBatches[0].vertexCount, 6u);
    EXPECT_TRUE(f.effectBatches[1].glow);
    // Each quad is two triangles, so 6 vertices: the smoke fills 0 to 5, then two fires and the
    // tracer share one batch of 3 x 6 = 18 starting at 6.
    EXPECT_EQ(f.effectBatches[1].vertexCount, 18u);
    EXPECT_EQ(f.effectBatches[1].firstVertex, 6u);
}

TEST_F(AtmosphereAndEffectsTest, FadingEffectFadesGrowsAndRemovesItsObjectAfterItsLife) {
    GameObject& o = world_.CreateObject("Flash");
    Billboard& b = o.AddComponent<Billboard>();
    b.size = 1.0f;
    b.color.w = 0.8f;
    PointLight& light = o.AddComponent<PointLight>();
    light.intensity = 4.0f;
    FadingEffect& fade = o.AddComponent<FadingEffect>();
    fade.life = 0.5f;
    fade.startScale = 1.0f;
    fade.endScale = 3.0f;
    fade.rise = 2.0f;
    // The handle can still be asked after the object is destroyed, when the references o, b and
    // light must no longer be used.
    Handle<GameObject> handle(o);
    // 13 frames reach 0.26 s of a 0.5 s life, about 52%. A linear fade gives alpha 0.8 x 0.48 =
    // 0.384, light 1.92 and size 1 + 2 x 0.52 = 2.04, while rising at 2 per second gives 0.52; the
    // tolerances cover the distance from the halfway values.
    Step(0.26f);
    ASSERT_TRUE(handle.Get());
    EXPECT_NEAR(b.color.w, 0.4f, 0.05f);
    EXPECT_NEAR(light.intensity, 2.0f, 0.25f);
    EXPECT_NEAR(b.size, 2.0f, 0.15f);
    EXPECT_NEAR(o.transform.Position().y, 0.5f, 0.06f);
    // Brings the total to 0.56 s, just past the life of 0.5 s.
    Step(0.3f);
    EXPECT_FALSE(handle.Get()) << "gone once its life is over";
}

TEST_F(AtmosphereAndEffectsTest, FadingEffectHoldsWhileTheGameIsPaused) {
    GameObject& o = world_.CreateObject("Spark");
    o.AddComponent<FadingEffect>().life = 0.1f;
    Handle<GameObject> handle(o);
    world_.SetTimeScale(0.0f);
    // Fifty frames still run, ten times the effect's life in unscaled time, so it survives only if
    // it ages by scaled time.
    Step(1.0f);
    EXPECT_TRUE(handle.Get());
    world_.SetTimeScale(1.0f);
    Step(0.2f);
    EXPECT_FALSE(handle.Get());
}

TEST_F(AtmosphereAndEffectsTest, FadingEffectWithAnUnusableLifeGoesAtOnce) {
    // NaN needs its own case because every ordered comparison with it is false, so a plain check
    // for life <= 0 would let it through.
    for (float life : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(life);
        GameObject& o = world_.CreateObject("Spark");
        o.AddComponent<Billboard>();
        o.AddComponent<FadingEffect>().life = life;
        Handle<GameObject> handle(o);
        Step(0.04f);
        EXPECT_FALSE(handle.Get());
    }
}

}  // namespace
}  // namespace fc
