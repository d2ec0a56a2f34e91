// Rigid bodies: falling and resting, the force modes, drag, kinematic and
// static colliders following their transforms, and refused input.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"

namespace fc::test {
namespace {

// Adds nothing to the fixture. It gives these tests their own suite name and is the base of the
// parameterised suite below.
class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, BoxFallsAndComesToRestOnTheGround) {
    Ground();
    GameObject& box = Box("Box", Vec3(0.0f, 3.0f, 0.0f));
    auto& body = *box.GetComponent<RigidBody>();
    // 10 steps of 0.02 s are 0.2 s of falling, which gives about -1.96 m/s, well past the -1
    // checked below.
    Step(10);
    EXPECT_LT(box.transform.Position().y, 3.0f) << "the pose is written back to the transform";
    EXPECT_LT(body.Velocity().y, -1.0f);
    // 4.8 s in all. The fall of 2.5 m takes about 0.7 s, and the rest leaves the box time to
    // settle and fall asleep.
    Step(240);
    EXPECT_NEAR(box.transform.Position().y, 0.5f, 0.02f) << "the unit box rests on the ground";
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.01f);
    EXPECT_TRUE(body.IsSleeping()) << "a resting body falls asleep";
    // The absolute value accepts a box that lies upside down as well.
    EXPECT_NEAR(std::fabs(glm::dot(box.transform.Up(), kUp)), 1.0f, 1e-3f) << "it lands flat";
    body.SetVelocity(Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FALSE(body.IsSleeping()) << "setting a velocity wakes it";
    // 3 m/s upward for 0.1 s, less gravity, lifts the box by about 0.24 m, from 0.5 to about 0.74.
    Step(5);
    EXPECT_GT(box.transform.Position().y, 0.6f);
}

struct ForceCase {
    ForceMode mode;
    float mass;
    float expected;  // velocity along X after one step of 0.02 s from a push of 10
};

std::string ForceCaseName(const ::testing::TestParamInfo<ForceCase>& p) {
    // Indexed by the enum's value, so the order here must match the order of ForceMode. The mass
    // is cut to a whole number because test names may not contain a dot, so two masses of one mode
    // must differ in their whole part or the names collide.
    const char* modes[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return std::string(modes[static_cast<int>(p.param.mode)]) + "Mass" +
           std::to_string(static_cast<int>(p.param.mass));
}

class ForceModeTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheDocumentedVelocityAfterOneStep) {
    const ForceCase c = GetParam();
    GameObject& o = Box("Body", Vec3(0.0f, 10.0f, 0.0f));
    auto& body = *o.GetComponent<RigidBody>();
    // Mass and gravity are set before the first step, so the body joins the simulation with them.
    body.mass = c.mass;
    body.useGravity = false;
    Step(1);  // the body joins the simulation
    body.AddForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
    Step(1);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
    // Force and acceleration last for one step only.
    Step(1);
    // A force that stayed on would have doubled the velocity by now, for example from 0.2 to 0.4
    // in the first case.
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
}

// Each mode runs with mass 1 and mass 2 to show whether mass counts. Force gives 10 * 0.02 / 2 =
// 0.1 for mass 2, while Acceleration gives 0.2 for both.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Force, 1.0f, 0.2f},           // F * dt / m
                      ForceCase{ForceMode::Force, 2.0f, 0.1f},
                      ForceCase{ForceMode::Acceleration, 1.0f, 0.2f},    // a * dt
                      ForceCase{ForceMode::Acceleration, 2.0f, 0.2f},
                      ForceCase{ForceMode::Impulse, 1.0f, 10.0f},        // J / m
                      ForceCase{ForceMode::Impulse, 2.0f, 5.0f},
                      ForceCase{ForceMode::VelocityChange, 1.0f, 10.0f},  // dv
                      ForceCase{ForceMode::VelocityChange, 2.0f, 10.0f}),
    ForceCaseName);

TEST_F(BodyTest, ForcesAddedForAStepActOverAllItsSubSteps) {
    // Each step of 0.02 s is now split into four of 0.005 s. The force has to act in all four to
    // reach 10 * 0.02 = 0.2; in the first alone it would give 0.05.
    physics.SetSubSteps(4);
    GameObject& o = Box("Body", Vec3(0.0f, 10.0f, 0.0f));
    auto& body = *o.GetComponent<RigidBody>();
    Step(1);
    body.AddForce(Vec3(10.0f, 0.0f, 0.0f), ForceMode::Force);
    const float y0 = o.transform.Position().y;
    Step(1);
    EXPECT_NEAR(body.Velocity().x, 0.2f, 1e-4f);
    // The step in which the body joined already counts, so gravity has acted for 0.04 s, about
    // -0.39 m/s.
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.02f * 2.0f, 1e-4f) << "gravity over two steps";
    EXPECT_LT(o.transform.Position().y, y0);
}

TEST_F(BodyTest, ForceAddedRightAfterACopyActsOnItsFirstStep) {
    // As a ragdoll is pushed in the frame it is copied from its template.
    Template piece("Piece", [](GameObject& root) {
        root.AddComponent<BoxCollider>();
        root.AddComponent<RigidBody>().mass = 2.0f;
    });
    GameObject& o = world.Instantiate(piece, Vec3(0.0f, 10.0f, 0.0f), IdentityRotation());
    auto& body = *o.GetComponent<RigidBody>();
    // No step has run since the copy was made, so the push must be kept until the body joins. It
    // then gives 7.5 m/s along X, and 5.25 less 0.196 from gravity along Y.
    body.AddForce(Vec3(750.0f, 525.0f, 0.0f), ForceMode::Force);
    Step(1);
    EXPECT_NEAR(body.Velocity().x, 750.0f * kStep / 2.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().y, 525.0f * kStep / 2.0f - 9.81f * kStep, 1e-3f);
}

TEST_F(BodyTest, DragSlowsByTheDocumentedShareEachStep) {
    GameObject& o = Box("Body", Vec3(0.0f, 10.0f, 0.0f));
    auto& body = *o.GetComponent<RigidBody>();
    body.useGravity = false;
    body.drag = 5.0f;
    Step(1);
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    Step(1);
    // With drag 5 the divisor is 1 + 5 * 0.02 = 1.1, so about 0.909 of the velocity is left after
    // one step.
    EXPECT_NEAR(body.Velocity().x, 1.0f / (1.0f + 5.0f * kStep), 1e-4f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Ground();
    GameObject& pusher = Box("Pusher", Vec3(-2.0f, 0.5f, 0.0f));
    pusher.GetComponent<RigidBody>()->isKinematic = true;
    GameObject& box = Box("Box", Vec3(0.0f, 0.5f, 0.0f));
    Step(20);
    // 50 moves of 0.04 m take the pusher from x = -2 to 0, at 2 m/s. Its front face ends at 0.5,
    // so the box's centre has to be near 1.0 or beyond, and the check at 0.9 leaves some slack.
    for (int i = 0; i < 50; ++i) {
        pusher.transform.SetPosition(pusher.transform.Position() + Vec3(0.04f, 0.0f, 0.0f));
        Step(1);
    }
    EXPECT_NEAR(pusher.transform.Position().x, 0.0f, 1e-4f) << "the simulation never moves it";
    EXPECT_NEAR(pusher.transform.Position().y, 0.5f, 1e-4f);
    EXPECT_GT(box.transform.Position().x, 0.9f) << "the box was pushed out of the way";
}

TEST_F(BodyTest, MovedStaticColliderAndTeleportedBodyTakeTheirNewPoses) {
    // The last argument leaves out the RigidBody, so the wall is a static collider.
    GameObject& wall = Box("Wall", Vec3(0.0f, 0.0f, 0.0f), false);
    GameObject& box = Box("Box", Vec3(5.0f, 5.0f, 0.0f));
    box.GetComponent<RigidBody>()->useGravity = false;
    Step(1);
    // Both are moved through their transforms alone. The next step has to carry the new poses into
    // the simulation before the rays can find them.
    wall.transform.SetPosition(Vec3(20.0f, 0.0f, 0.0f));
    box.transform.SetPosition(Vec3(-20.0f, 0.0f, 0.0f));
    Step(1);
    auto hit = physics.Raycast(Vec3(20.0f, 10.0f, 0.0f), -kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Wall");
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    hit = physics.Raycast(Vec3(-20.0f, 10.0f, 0.0f), -kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Box");
    EXPECT_NEAR(box.transform.Position().x, -20.0f, 1e-4f);
}

TEST_F(BodyTest, ChildBodiesAreWrittenAfterTheirParentBodies) {
    // A child body under a falling parent body keeps its own simulated pose.
    GameObject& parent = Box("Parent", Vec3(0.0f, 10.0f, 0.0f));
    GameObject& child = world.CreateObject("Child", &parent.transform);
    child.transform.SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
    child.AddComponent<BoxCollider>();
    auto& childBody = child.AddComponent<RigidBody>();
    childBody.useGravity = false;
    // In 0.6 s the parent falls about 1.8 m. Written first, the child would then be dragged down
    // by its parent's new transform; written after it, the child gets a local position that keeps
    // it at y = 10.
    Step(30);
    EXPECT_NEAR(child.transform.Position().y, 10.0f, 1e-3f) << "no gravity on the child";
    EXPECT_LT(parent.transform.Position().y, 9.0f);
}

TEST_F(BodyTest, CollidersJoiningAndLeavingABodyReshapeIt) {
    GameObject& o = Box("Body", Vec3(0.0f, 10.0f, 0.0f));
    auto& body = *o.GetComponent<RigidBody>();
    body.useGravity = false;
    auto& arm = o.AddComponent<SphereCollider>();
    // Places the sphere 3 m to the side of the box on the same object, so a ray down at x = 3 can
    // hit nothing but the sphere.
    arm.center = Vec3(3.0f, 0.0f, 0.0f);
    Step(1);
    auto hit = physics.Raycast(Vec3(3.0f, 20.0f, 0.0f), -kUp);
    ASSERT_TRUE(hit) << "the offset sphere is part of the body";
    EXPECT_EQ(hit->collider.Get(), &arm);
    EXPECT_EQ(physics.Raycast(Vec3(0.0f, 20.0f, 0.0f), -kUp)->collider.Get(), o.GetComponent<BoxCollider>());

    arm.SetEnabled(false);
    body.mass = 3.0f;  // re-weighed in the same step as the shape change
    Step(1);
    EXPECT_FALSE(physics.Raycast(Vec3(3.0f, 20.0f, 0.0f), -kUp));
    arm.SetEnabled(true);
    arm.isTrigger = true;  // a trigger rides along on its own
    Step(1);
    EXPECT_FALSE(physics.Raycast(Vec3(3.0f, 20.0f, 0.0f), -kUp));
    // Raycasts skip triggers unless the last argument asks for them, which is why the same ray
    // misses one line earlier.
    EXPECT_TRUE(physics.Raycast(Vec3(3.0f, 20.0f, 0.0f), -kUp, 50.0f, kAllLayers, true));
    // Only the trigger is left after this. The body still exists, and with gravity off it stays
    // where it was.
    world.Destroy(*o.GetComponent<BoxCollider>());
    Step(1);
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f, 20.0f, 0.0f), -kUp)) << "a body without solid colliders touches nothing";
    EXPECT_NEAR(o.transform.Position().y, 10.0f, 1e-4f);
}

TEST_F(BodyTest, BadInputIsRefusedWithAnErrorLineAndNoCrash) {
    // Never cleared in this test, so each check looks for wording that only its own bad value
    // produces.
    LogCapture log;
    Ground();
    GameObject& o = Box("Body", Vec3(0.0f, 2.0f, 0.0f));
    auto& body = *o.GetComponent<RigidBody>();

    body.mass = -3.0f;
    Step(1);
    EXPECT_FLOAT_EQ(body.mass, RigidBody::kMinMass) << "negative mass is clamped";
    EXPECT_TRUE(log.HasErrorContaining("mass -3.0"));

    // The last valid mass is the clamped minimum from the step before, so the expected value is
    // the same for a different reason.
    body.mass = std::nanf("");
    Step(1);
    EXPECT_FLOAT_EQ(body.mass, RigidBody::kMinMass) << "NaN mass keeps the last value";

    const Vec3 v = body.Velocity();
    body.AddForce(Vec3(std::nanf(""), 0.0f, 0.0f));
    body.SetVelocity(Vec3(INFINITY, 0.0f, 0.0f));
    // Compared at once, without a step between, so gravity cannot change the velocity and any
    // difference would come from the two refused calls.
    EXPECT_EQ(body.Velocity(), v);
    EXPECT_TRUE(log.HasErrorContaining("non-finite force"));

    const Vec3 before = o.transform.Position();
    o.transform.SetPosition(Vec3(std::nanf(""), 0.0f, 0.0f));
    Step(1);
    EXPECT_TRUE(log.HasErrorContaining("non-finite position"));
    EXPECT_TRUE(std::isfinite(o.transform.Position().x)) << "the body's transform gets its pose back";
    // Only x is compared, because the body goes on falling during the step that restores its pose.
    EXPECT_NEAR(o.transform.Position().x, before.x, 1e-3f);
    Step(100);
    EXPECT_NEAR(o.transform.Position().y, 0.5f, 0.05f) << "the simulation goes on";

    body.drag = -1.0f;
    Step(1);
    EXPECT_EQ(body.drag, 0.0f);
}

TEST_F(BodyTest, WithoutAPhysicsWorldComponentsSayItAndDoNothing) {
    // No PhysicsWorld system is added here, unlike in the fixture's world, so the components have
    // nothing to join. The force is dropped with an error line and the velocity reads as zero.
    World bare;
    LogCapture log;
    GameObject& o = bare.CreateObject("Loose");
    o.AddComponent<BoxCollider>();
    auto& body = o.AddComponent<RigidBody>();
    body.AddForce(Vec3(1.0f));
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    EXPECT_TRUE(log.HasErrorContaining("has no PhysicsWorld"));
}

}  // namespace
}  // namespace fc::test
