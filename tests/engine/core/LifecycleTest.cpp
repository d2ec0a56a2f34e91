// Lifecycle order of components on scene loads, template copies,
// activation, enabling and removal; handles reading empty afterwards.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Builds small object trees in a World, steps frames by hand and compares the order of component
// hooks with an expected list of strings. Recorder components and the local Spawner append to a
// shared journal, so one comparison checks both which hooks ran and in what order. Tests clear the
// journal between phases when only the next phase matters. Loads and removals are requests that
// take effect at the end of a stepped frame, so a check placed before the step sees the old state
// and one after it sees the new.
constexpr float kFrame = 1.0f / 60.0f;

// Members are destroyed in reverse order of declaration: the driver goes first, then the world it
// steps, then the journal. Keep that order when adding members.
class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { Log::SetEcho(false); }
    Journal journal;  // outlives the world, whose end still journals disable and destroy
    World world;
    HeadlessDriver driver{world};
};

// A component that copies a template inside its own creation step, to check
// that the nested copy's starts also wait for the outer build.
class Spawner : public Component {
public:
    // Both arguments are held by reference. The template is read only in OnCreate, so it must
    // exist until the frame that performs the load has been stepped.
    Spawner(Journal& j, const Template& t) : journal_(j), template_(t) {}

protected:
    void OnCreate() override {
        journal_.push_back("spawner.create");
        // The copy is built before this call returns, as a child of the spawner's object. Its
        // create and enable entries therefore land right after "spawner.create".
        GetWorld().Instantiate(template_, &GetTransform());
    }
    void OnStart() override { journal_.push_back("spawner.start"); }

private:
    Journal& journal_;
    const Template& template_;
};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationBeforeAnyStartAndStartBeforeUpdate) {
    // The builder runs when the spawner copies the template, not here, and it captures the
    // fixture's journal by reference.
    Template child("Child", [&](GameObject& root) { root.AddComponent<Recorder>(journal, "c"); });
    world.Scenes().SetBuildList({{"Level", [&](World& w) {
                                      GameObject& a = w.CreateObject("A");
                                      // Only a1 records its per-frame hooks, so the frame 2 list
                                      // has physics, update and late entries for a1 alone.
                                      a.AddComponent<Recorder>(journal, "a1").recordFrames = true;
                                      a.AddComponent<Recorder>(journal, "a2");
                                      GameObject& b = w.CreateObject("B", &a.transform);
                                      b.AddComponent<Spawner>(journal, child);
                                  }}});
    ASSERT_TRUE(world.Scenes().LoadScene("Level"));
    EXPECT_TRUE(journal.empty()) << "a load waits for the end of the frame";
    driver.StepFrames(1, kFrame);
    // The load happened at the end of frame 1: creation steps ran, no start yet.
    Journal afterLoad{"a1.create", "a1.enable", "a2.create", "a2.enable",
                      "spawner.create", "c.create", "c.enable"};
    // Create and enable run as a pair per component, so a1 is already enabled when a2 is created.
    // Starts are a separate, later pass.
    EXPECT_EQ(journal, afterLoad);
    journal.clear();
    driver.StepFrames(1, kFrame);
    // Frame 2 brings the physics accumulator past one 0.02 s step. The copy made
    // inside the spawner's creation step was enabled before the spawner was.
    Journal frame2{"a1.start", "a2.start", "c.start", "spawner.start",
                   "a1.physics", "a1.update", "a1.late"};
    EXPECT_EQ(journal, frame2);
}

TEST_F(LifecycleTest, DeactivateAndActivateRunDisableAndEnableDownTheTree) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent.transform);
    parent.AddComponent<Recorder>(journal, "p");
    child.AddComponent<Recorder>(journal, "c");
    GameObject& off = world.CreateObject("Off", &parent.transform);
    // Switched off before the component is added, so its creation step has no active moment in
    // which to run.
    off.SetActive(false);
    off.AddComponent<Recorder>(journal, "off");
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(journal, (Journal{"p.create", "p.enable", "c.create", "c.enable", "p.start",
                                "c.start"}))
        << "an object that starts inactive is not created";
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    // No frame is stepped between the two calls, so the hooks run inside SetActive itself, parent
    // first. The "off" child stays silent because its own flag is still false.
    EXPECT_EQ(journal, (Journal{"p.disable", "c.disable", "p.enable", "c.enable"}));
    journal.clear();

    off.SetActive(true);
    driver.StepFrames(1, kFrame);
    // The list holds nothing from p or c: being switched off and on again did not make them start
    // a second time.
    EXPECT_EQ(journal, (Journal{"off.create", "off.enable", "off.start"}))
        << "creation and start run on first activation";
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButStartsOnlyWhenEnabled) {
    GameObject& o = world.CreateObject("O");
    // The open build holds back the creation step until EndBuild, which leaves time to disable the
    // component first. That is why neither an enable nor a disable entry appears.
    world.BeginBuild(world.Scenes().ActiveScene());
    GameObject& built = world.CreateObject("Built");
    built.AddComponent<Recorder>(journal, "r").SetEnabled(false);
    world.EndBuild();
    (void)o;
    driver.StepFrames(2, kFrame);
    EXPECT_EQ(journal, (Journal{"r.create"}));
    built.GetComponent<Recorder>()->SetEnabled(true);
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(journal, (Journal{"r.create", "r.enable", "r.start"}));
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameThenHandlesReadEmpty) {
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent.transform);
    parent.AddComponent<Recorder>(journal, "p");
    Recorder& c = child.AddComponent<Recorder>(journal, "c");
    driver.StepFrames(1, kFrame);
    journal.clear();

    Handle<GameObject> parentHandle(parent);
    Handle<Recorder> childComponent(c);
    // Destroy only queues the parent; the child is never named and goes because it is below it.
    world.Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still live until the end of the frame";
    EXPECT_TRUE(journal.empty());
    driver.StepFrames(1, kFrame);
    // The whole subtree is disabled before any of it is destroyed, so a destroy hook runs when its
    // relatives are already disabled.
    EXPECT_EQ(journal, (Journal{"p.disable", "c.disable", "p.destroy", "c.destroy"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childComponent) << "children go with their parent";
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAfterDelayAndComponentRemoval) {
    GameObject& o = world.CreateObject("Timed");
    Recorder& a = o.AddComponent<Recorder>(journal, "a");
    o.AddComponent<Recorder>(journal, "b");
    Handle<GameObject> h(o);
    driver.StepFrames(1, 0.1f);
    world.Destroy(a);
    world.Destroy(o, 0.5f);
    driver.StepFrames(1, 0.1f);
    // With a removed, the lookup by type now returns b, which must still be enabled.
    EXPECT_EQ(o.GetComponent<Recorder>()->Enabled(), true);
    EXPECT_EQ(o.Components().size(), 1u) << "the component went at the end of the frame";
    driver.StepFrames(3, 0.1f);
    EXPECT_TRUE(h) << "0.4 s after the request it is still there";
    driver.StepFrames(1, 0.1f);
    EXPECT_FALSE(h) << "gone at the end of the first frame 0.5 s later";
}

TEST_F(LifecycleTest, TemplateCopyAtPoseUnderParent) {
    Template t("Crate", [](GameObject& root) {
        root.transform.SetLocalRotation(EulerRotation({0.0f, 90.0f, 0.0f}));
        GameObject& lid = root.GetWorld().CreateObject("Lid", &root.transform);
        lid.transform.SetLocalPosition({0.0f, 1.0f, 0.0f});
    });
    GameObject& holder = world.CreateObject("Holder");
    holder.transform.SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& own = world.Instantiate(t);
    EXPECT_EQ(own.name, "Crate");
    EXPECT_NEAR(EulerAngles(own.transform.Rotation()).y, 90.0f, 1e-3f) << "template's own pose";
    // The position is in world space even with a parent: under a holder at x = 10 the copy reads x
    // = 1, not 11.
    GameObject& copy = world.Instantiate(t, {1.0f, 2.0f, 3.0f}, IdentityRotation(), &holder.transform);
    EXPECT_EQ(copy.transform.Parent(), &holder.transform);
    Vec3 p = copy.transform.Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    Vec3 lid = copy.transform.Child(0).Position();
    // The lid sits 1 above its root, and the root was placed at y = 2, giving 3.
    EXPECT_NEAR(lid.y, 3.0f, 1e-5f);
    EXPECT_EQ(copy.Scene(), holder.Scene());
}

TEST_F(LifecycleTest, FindByTypeSkipsInactiveUnlessAsked) {
    GameObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(journal, "a");
    a.SetActive(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
    EXPECT_NE(world.FindFirst<Recorder>(true), nullptr);
    GameObject& b = world.CreateObject("B");
    GameObject& bChild = world.CreateObject("BChild", &b.transform);
    Recorder& r = bChild.AddComponent<Recorder>(journal, "b");
    // A's recorder was made earlier but its object is inactive, so the search passes over it.
    EXPECT_EQ(world.FindFirst<Recorder>(), &r);
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(), &r);
    // The upward search begins at the object itself, so bChild finds its own component, while b,
    // which has none, finds nothing.
    EXPECT_EQ(bChild.GetComponentInParent<Recorder>(), &r);
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), nullptr);
    bChild.SetActive(false);
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(true), &r);
}

TEST_F(LifecycleTest, RemovingInsideHooksIsSafe) {
    // A component that removes its own object from OnUpdate and another from OnDestroy.
    struct SelfRemover : Component {
        Handle<GameObject> other;
        // The request is queued, so the component lives on to the end of the frame and its
        // OnDestroy still runs.
        void OnUpdate() override { GetWorld().Destroy(GetObject()); }
        void OnDestroy() override {
            // The handle reads null if the other object has already gone, so no stale pointer is
            // passed on.
            if (GameObject* o = other.Get()) GetWorld().Destroy(*o);
        }
    };
    GameObject& victim = world.CreateObject("Victim");
    GameObject& killer = world.CreateObject("Killer");
    killer.AddComponent<SelfRemover>().other = victim;
    Handle<GameObject> v(victim);
    Handle<GameObject> k(killer);
    driver.StepFrames(2, kFrame);
    EXPECT_FALSE(k);
    EXPECT_FALSE(v) << "a removal asked for during removals goes in the same frame";
}

}  // namespace
}  // namespace fc::test

namespace fc::test {
namespace {

struct Registry : Component {
    int registered = 0;
};
struct Registrant : Component {
    bool found = false;
    // The lookup happens once, at creation. It succeeds only if the registry's object already
    // exists and is active by then.
    void OnCreate() override {
        if (Registry* r = GetWorld().FindFirst<Registry>()) {
            ++r->registered;
            found = true;
        }
    }
};

// Early is built before any registry, so its lookup works only because creation steps wait until
// the whole scene is built. Run at once, Early would find nothing and found would stay false.
TEST(LifecycleFindTest, CreationStepsOfOneLoadFindEachOtherWhateverTheOrder) {
    Log::SetEcho(false);
    World world;
    HeadlessDriver driver(world);
    world.Scenes().SetBuildList({{"S", [](World& w) {
                                      w.CreateObject("Early").AddComponent<Registrant>();
                                      GameObject& off = w.CreateObject("Off");
                                      off.SetActive(false);
                                      off.AddComponent<Registry>();
                                      w.CreateObject("Late").AddComponent<Registry>();
                                  }}});
    world.Scenes().LoadScene(0);
    driver.StepFrames(1, 0.02f);
    Registrant* early = world.FindFirst<Registrant>();
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->found);
    // Early is the only registrant, so Late's count goes from 0 to exactly 1.
    EXPECT_EQ(world.FindObject("Late")->GetComponent<Registry>()->registered, 1)
        << "found the later active object, not the inactive one";
}

}  // namespace
}  // namespace fc::test
