// The debris burst (piece count, scatter, scale, push, lifetime), the fading
// light and the ragdoll's timed removal.
#include <set>

#include "DamageFixture.h"
#include "engine/render/PointLight.h"
#include "game/enemies/Kestrion_ExplosionObject.h"
#include "game/enemies/Kestrion_FlashLight.h"
#include "game/enemies/Kestrion_RagdollManager.h"

namespace fc::test {
namespace {

// A piece with a body but no collider: pieces never touch each other, so
// only the burst's own push moves them.
const Template& LonePiece() {
    // A function-local static is built once and outlives every test. The burst stores only a
    // pointer to its template, so a template local to a test could be gone while that pointer is
    // still held.
    static const Template t(
        "DebrisPiece", [](GameObject& root) { root.AddComponent<RigidBody>().useGravity = false; });
    return t;
}

class EffectTest : public DamageFixture {
  protected:
    // Looks only at root objects of the active scene and matches the name given in LonePiece(), so
    // the two names must change together.
    std::vector<GameObject*> Pieces() {
        std::vector<GameObject*> roots, out;
        world.RootsOf(world.Scenes().ActiveScene(), roots);
        for (GameObject* o : roots) {
            if (o->name == "DebrisPiece") out.push_back(o);
        }
        return out;
    }
};

TEST_F(EffectTest, BurstScattersScaledPiecesAndRemovesThem) {
    struct Case {
        bool randomScale;
        int minScale, maxScale;
    };
    // Both ends of each range are inclusive. With RandomScale off, every piece must have the one
    // scale 20, so minimum and maximum are equal.
    for (const Case& c : {Case{true, 1, 19}, Case{false, 20, 20}}) {
        GameObject& o = world.CreateObject("Burst");
        Vec3 centre(5, 5, 5);
        o.transform.SetPosition(centre);
        auto& burst = o.AddComponent<Kestrion_ExplosionObject>();
        burst.PieceTemplate = &LonePiece();
        burst.Num = 60;
        burst.RandomScale = c.randomScale;
        burst.Force = {100.0f, 0.0f, 0.0f};
        Step(1);
        std::vector<GameObject*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 60u);
        std::set<int> scales;
        bool pushed = false;
        for (GameObject* p : pieces) {
            Vec3 s = p->transform.LocalScale();
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
            scales.insert(static_cast<int>(s.x));
            Vec3 v = p->GetComponent<RigidBody>()->Velocity();
            EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "no push beyond Force.y = 0";
            // One moving piece is enough, and either direction along x counts.
            pushed = pushed || std::abs(v.x) > 0.01f;
        }
        EXPECT_TRUE(pushed);
        // The set is sorted, so its first and last entries are the smallest and largest scale.
        // Reading them needs a non-empty set, which the count of 60 above ensures.
        EXPECT_GE(*scales.begin(), c.minScale);
        EXPECT_LE(*scales.rbegin(), c.maxScale);
        // A single draw shared by the whole burst would leave one entry in the set, while 60
        // separate draws from 1 to 19 practically always leave more than five.
        if (c.randomScale) {
            EXPECT_GT(scales.size(), 5u) << "scales are drawn per piece";
        }
        Run(2.1);
        EXPECT_TRUE(Pieces().empty()) << "each piece lives LifeTimeObject (2 s)";
        // The emitter goes before the next case, so the two bursts never share the world.
        world.Destroy(o);
        Step(1);
    }
}

TEST_F(EffectTest, PiecesStartWithinTheirOffsetBox) {
    GameObject& o = world.CreateObject("Burst");
    o.transform.SetPosition({0, 10, 0});
    auto& burst = o.AddComponent<Kestrion_ExplosionObject>();
    burst.PieceTemplate = &LonePiece();
    burst.Num = 40;
    Step(1);
    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 40u);
    for (GameObject* p : pieces) {
        // Offsets are tenths: x and z in [-1, 0.9], y in [-1, 1.9]; no physics step has run yet.
        Vec3 d = p->transform.Position() - Vec3(0, 10, 0);
        // The margin covers float rounding: a piece at 11.9 minus the centre's 10 does not give
        // exactly 1.9.
        EXPECT_GE(d.x, -1.0f - 1e-4f);
        EXPECT_LE(d.x, 0.9f + 1e-4f);
        EXPECT_GE(d.y, -1.0f - 1e-4f);
        EXPECT_LE(d.y, 1.9f + 1e-4f);
        EXPECT_GE(d.z, -1.0f - 1e-4f);
        EXPECT_LE(d.z, 0.9f + 1e-4f);
    }
}

TEST_F(EffectTest, FlashLightFadesByItsRateDownToDark) {
    GameObject& o = world.CreateObject("Flash");
    PointLight& light = o.AddComponent<PointLight>();
    light.intensity = 3.0f;
    o.AddComponent<Kestrion_FlashLight>().LightMult = 2.0f;
    Step(1);  // the first update
    float before = light.intensity;
    // 25 frames of 0.02 s at a rate of 2 per second take 2 * 0.5 = 1 from the intensity.
    Step(25);  // 0.5 s
    EXPECT_NEAR(before - light.intensity, 1.0f, 1e-3f);
    // At most 2 is left and two more seconds would take 4, so an exact zero shows that the fade
    // stops there and does not go negative.
    Run(2.0);
    EXPECT_EQ(light.intensity, 0.0f);
    GameObject& bare = world.CreateObject("NoLight");
    bare.AddComponent<Kestrion_FlashLight>();
    Step(2);  // no light: nothing to fade, nothing breaks
}

TEST_F(EffectTest, RagdollRemovesItselfOnlyWhenAsked) {
    // Handles test false once their object is gone, where a plain reference would dangle. This one
    // keeps the default setting and serves as the control.
    Handle<GameObject> kept = world.CreateObject("Kept");
    kept->AddComponent<Kestrion_RagdollManager>();
    Handle<GameObject> timed = world.CreateObject("Timed");
    auto& m = timed->AddComponent<Kestrion_RagdollManager>();
    m.destroy = true;
    Step(1);
    // The two runs bracket the removal: still there after about 4.9 s, gone after about 5.1 s.
    Run(4.9);
    EXPECT_TRUE(timed);
    Run(0.2);
    EXPECT_FALSE(timed);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace fc::test
