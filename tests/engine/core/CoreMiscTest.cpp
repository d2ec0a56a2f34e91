// Transforms and rotations, handles, random numbers, the clock and the
// physics step accumulator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/InstanceCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, EulerRoundTripAndAxes) {
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{30, 45, 10}, Vec3{350, 200, 5}, Vec3{85, 10, 0}}) {
        // The angles that come back may differ from those put in and still mean the same rotation,
        // so rotations are compared instead of angles.
        Vec3 back = EulerAngles(EulerRotation(e));
        Quat a = EulerRotation(e);
        Quat b = EulerRotation(back);
        // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(EulerRotation({0, 90, 0}) * kForward, kRight);  // yaw right
    ExpectNear(EulerRotation({90, 0, 0}) * kForward, -kUp);    // pitch down
    ExpectNear(LookRotation({1, 0, 0}) * kForward, kRight);
    ExpectNear(LookRotation({0, 0, 0}) * kForward, kForward);  // zero forward: identity
    ExpectNear(LookRotation({0, 1, 0}) * kForward, kUp);  // forward along up still works
    // Angles come back in the range from 0 up to 360, so -10 reads as 350.
    EXPECT_NEAR(EulerAngles(EulerRotation({0, -10, 0})).y, 350.0f, 1e-3f);
}

TEST(TransformTest, WorldAndLocalThroughParents) {
    Log::SetEcho(false);
    World world;
    GameObject& parent = world.CreateObject("P");
    GameObject& child = world.CreateObject("C", &parent.transform);
    parent.transform.SetPosition({10, 0, 0});
    parent.transform.SetLocalEulerAngles({0, 90, 0});
    child.transform.SetLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the child's local +Z into world +X: 10 + 2 = 12.
    ExpectNear(child.transform.Position(), {12, 0, 0});
    ExpectNear(child.transform.Forward(), kRight);
    child.transform.SetPosition({10, 5, 0});
    // The offset from the parent is straight up, along the yaw axis, so the parent's rotation
    // leaves it unchanged.
    ExpectNear(child.transform.LocalPosition(), {0, 5, 0});
    child.transform.SetParent(nullptr);  // keeps the world pose
    ExpectNear(child.transform.Position(), {10, 5, 0});
    ExpectNear(child.transform.Forward(), kRight);
    child.transform.SetParent(&parent.transform, false);  // keeps the local pose
    // The pose (10, 5, 0) is now read as local. The yaw turns local +X into world -Z, so the
    // result is (10, 0, 0) + (0, 5, -10).
    ExpectNear(child.transform.Position(), {10, 5, -10});
    LogCapture log;
    // The child is already under the parent, so this would make each an ancestor of the other.
    parent.transform.SetParent(&child.transform);
    EXPECT_EQ(parent.transform.Parent(), nullptr) << "a loop is refused";
    EXPECT_TRUE(log.HasErrorContaining("SetParent refused"));
    parent.SetLayer(40);
    EXPECT_EQ(parent.Layer(), 0);
    EXPECT_TRUE(log.HasErrorContaining("layers are 0 to 31"));
}

TEST(HandleTest, EmptyAfterRemovalAndNotFooledBySlotReuse) {
    Log::SetEcho(false);
    World world;
    HeadlessDriver driver(world);
    Handle<GameObject> first(world.CreateObject("First"));
    world.Destroy(*first);
    // Destruction is completed by running a frame; the handle is checked only after that.
    driver.StepFrames(1, 0.02f);
    EXPECT_FALSE(first);
    GameObject& second = world.CreateObject("Second");  // may reuse the freed slot
    EXPECT_FALSE(first) << "the old handle must not name the new object";
    Handle<GameObject> h2(second);
    EXPECT_EQ(h2.Get(), &second);
    Handle<GameObject> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty == Handle<GameObject>(nullptr));
}

TEST(RandomTest, SeededRangesAreRepeatableAndInBounds) {
    Random a(42);
    Random b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Both generators must get the same calls in the same order, since each draw moves the
        // sequence on.
        int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        seen.insert(x);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The upper bound of the integer range is excluded, so only 3, 4, 5 and 6 can come up, and
    // 2000 draws must hit all four.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

// Counts physics steps and frames separately. The counters are public so that the test can reset
// one between phases.
class StepCounter : public Component {
public:
    int steps = 0;
    int updates = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
    void OnUpdate() override { ++updates; }
};

TEST(ClockTest, PhysicsStepsFollowGameTimeWithACap) {
    Log::SetEcho(false);
    World world;
    HeadlessDriver driver(world);
    StepCounter& c = world.CreateObject("C").AddComponent<StepCounter>();
    driver.StepFrames(50, 0.01f);  // 0.5 s of frames: 25 steps of 0.02 s
    EXPECT_EQ(c.steps, 25);
    EXPECT_EQ(c.updates, 50);
    EXPECT_NEAR(world.GetTime().gameTime, 0.5, 1e-6);
    c.steps = 0;
    world.SetTimeScale(0.5f);
    // 10 x 0.04 s x 0.5 = 0.2 s, and 0.2 / 0.02 = 10 steps.
    driver.StepFrames(10, 0.04f);  // 0.2 s of game time: 10 steps
    EXPECT_EQ(c.steps, 10);
    c.steps = 0;
    driver.StepFrames(1, 10.0f);  // a stall: cut to 0.25 s, scaled to 0.125 s
    // 0.125 / 0.02 = 6.25, so six whole steps run.
    EXPECT_EQ(c.steps, 6);
    EXPECT_NEAR(world.GetTime().frameTime, 0.125f, 1e-6f);
    c.steps = 0;
    world.SetTimeScale(4.0f);
    driver.StepFrames(1, 0.25f);  // 1 s of game time, but at most 8 steps
    EXPECT_EQ(c.steps, 8);
    c.steps = 0;
    world.SetTimeScale(0.0f);
    driver.StepFrames(10, 0.1f);
    EXPECT_EQ(c.steps, 0) << "no steps while paused";
    // This counter was never reset: 50 + 10 + 1 + 1 + 10 = 72.
    EXPECT_EQ(c.updates, 72) << "frames still run while paused";

    LogCapture log;
    world.SetTimeScale(-1.0f);
    world.SetTimeScale(std::nanf(""));
    // Both bad values are refused, so the scale keeps the 0 set for the pause above.
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(log.HasErrorContaining("Time scale"));
    world.Frame(std::nanf(""));
    EXPECT_EQ(world.GetTime().unscaledFrameTime, 0.0f) << "a NaN frame counts as 0";
}

TEST(DeterminismTest, SameSeedAndStepsGiveTheSameWorld) {
    // Builds a fresh world for each call, so two runs share nothing but the seed, and boils the
    // final state down to one number.
    auto run = [](uint32_t seed) {
        Log::SetEcho(false);
        World world(seed);
        HeadlessDriver driver(world);
        struct Wanderer : Component {
            void OnUpdate() override {
                Vec3 p = GetTransform().Position();
                // All wanderers draw from the world's one generator, so a change in the order of
                // their updates would change every later position.
                p.x += GetWorld().random.Range(-1.0f, 1.0f) * GetTime().frameTime;
                GetTransform().SetPosition(p);
                // A chance of one in 100 per frame. The new object draws numbers as well, so a
                // single difference between runs soon spreads.
                if (GetWorld().random.Range(0, 100) == 0) {
                    GetWorld().CreateObject("Child").AddComponent<Wanderer>();
                }
            }
        };
        world.CreateObject("Root").AddComponent<Wanderer>();
        driver.RunSeconds(5.0, 1.0f / 60.0f);
        double hash = static_cast<double>(world.ObjectCount());
        std::vector<Wanderer*> all;
        world.FindAll(all);
        for (size_t i = 0; i < all.size(); ++i) {
            // Weighting by index makes the order of the objects count, not just the sum of their
            // positions.
            hash += (static_cast<double>(i) + 1.0) * all[i]->GetTransform().Position().x;
        }
        return hash;
    };
    // Compared exactly, without a tolerance: the same seed must repeat every floating-point
    // result.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace fc::test

namespace fc::test {
namespace {

struct Singleton : Component {};

TEST(InstanceCacheTest, FindsCachesAndRefindsAfterRemoval) {
    Log::SetEcho(false);
    World world;
    // The cache is given no world when it is asked, so it depends on this one being the current
    // world.
    world.MakeCurrent();
    HeadlessDriver driver(world);
    InstanceCache<Singleton> cache;
    // An empty result must not be remembered, or the object created next would not be found.
    EXPECT_EQ(cache.Get(), nullptr);
    Singleton& first = world.CreateObject("First").AddComponent<Singleton>();
    EXPECT_EQ(cache.Get(), &first);
    Singleton& second = world.CreateObject("Second").AddComponent<Singleton>();
    EXPECT_EQ(cache.Get(), &first) << "cached while live";
    world.Destroy(first.GetObject());
    // The frame completes the removal; only then may the cache move on to the second object.
    driver.StepFrames(1, 0.02f);
    EXPECT_EQ(cache.Get(), &second) << "found again once the cached one is gone";
}

}  // namespace
}  // namespace fc::test
