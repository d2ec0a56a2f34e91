// Colliders that move with an animated hierarchy: turning rebuilds no shape
// and re-adds nothing, a real change of scale or size still does, and rays and
// contacts see a moved collider at its new pose in the step it moved.
#include "PhysicsFixture.h"

namespace fc::test {
namespace {

constexpr int kBodyPartLayer = 10;
constexpr float kHeadRay = 10.0f - 1.825f;  // from 10 m down to the top of the rig's head

class ColliderRebuildTest : public PhysicsFixture {
protected:
    // A soldier-like rig: a root the game moves, with box body parts (one of
    // them nested and one stretched) and a capsule, none with a RigidBody.
    GameObject& Rig(Vec3 position) {
        GameObject& root = world.CreateObject("Soldier");
        root.transform.SetPosition(position);
        Part(root, "Pelvis", Vec3(0.0f, 0.9f, 0.0f), Vec3(0.35f, 0.25f, 0.2f));
        GameObject& chest = Part(root, "Chest", Vec3(0.0f, 1.3f, 0.0f), Vec3(0.4f, 0.45f, 0.25f));
        Part(chest, "Head", Vec3(0.0f, 0.4f, 0.02f), Vec3(0.22f, 0.25f, 0.24f));
        GameObject& arm = Part(chest, "Arm", Vec3(0.3f, 0.0f, 0.1f), Vec3(0.1f, 0.5f, 0.1f));
        arm.transform.SetLocalRotation(AngleAxis(35.0f, Vec3(1.0f, 0.0f, 0.3f)));
        arm.transform.SetLocalScale(Vec3(1.0f, 1.3f, 1.0f));
        GameObject& legs = world.CreateObject("Legs", &root.transform);
        legs.SetLayer(kBodyPartLayer);
        auto& capsule = legs.AddComponent<CapsuleCollider>();
        capsule.height = 0.9f;
        capsule.radius = 0.15f;
        legs.transform.SetLocalPosition(Vec3(0.0f, 0.45f, 0.0f));
        return root;
    }

    GameObject& Part(GameObject& parent, const char* name, Vec3 local, Vec3 size) {
        GameObject& o = world.CreateObject(name, &parent.transform);
        o.SetLayer(kBodyPartLayer);
        o.transform.SetLocalPosition(local);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    // Distance to the first hit of a ray straight down from 10 m above (x, z); -1: none.
    float DropRay(float x, float z) {
        auto hit = physics.Raycast(Vec3(x, 10.0f, z), -kUp, 20.0f);
        return hit ? hit->distance : -1.0f;
    }
};

TEST_F(ColliderRebuildTest, TurningRigRebuildsNothing) {
    GameObject& rig = Rig(Vec3(0.0f));
    Step(1);
    const PhysicsCounts before = physics.Counts();
    EXPECT_EQ(before.shapeBuilds, 5u) << "each part built once when it joins";
    const Transform& arm = world.FindObject("Arm")->transform;
    bool inexact = false;
    for (int frame = 0; frame < 100; ++frame) {
        rig.transform.SetRotation(AngleAxis(7.3f * static_cast<float>(frame + 1), kUp) *
                                  AngleAxis(3.0f, kRight));
        rig.transform.SetPosition(Vec3(0.03f * static_cast<float>(frame), 0.0f, 0.0f));
        Step(1);
        const float sx = glm::length(Vec3(arm.LocalToWorld()[0]));
        if (sx != 1.0f) inexact = true;
    }
    EXPECT_TRUE(inexact) << "the turns give world scales that are not exactly the local ones";
    EXPECT_EQ(physics.Counts().shapeBuilds, before.shapeBuilds);
    EXPECT_EQ(physics.Counts().reAdds, before.reAdds);
}

// Real changes of scale or shape are still built at once, at the new size.
TEST_F(ColliderRebuildTest, RealChangesOfScaleOrSizeRebuildTheShape) {
    struct Case {
        const char* name;
        Vec3 parentScale;
        float boxHeight;
        bool rebuilt;
        float rayDistance;  // from y = 10 down to the box's top
    };
    const Case cases[] = {
        {"unchanged", Vec3(1.0f), 1.0f, false, 9.5f},
        {"rounding-sized scale", Vec3(1.0f, 1.00001f, 1.0f), 1.0f, false, 9.5f},
        {"rounding-sized size", Vec3(1.0f), 1.00001f, false, 9.5f},
        {"double scale", Vec3(2.0f), 1.0f, true, 9.0f},
        {"taller only", Vec3(1.0f, 1.5f, 1.0f), 1.0f, true, 9.25f},
        {"a little taller", Vec3(1.0f, 1.01f, 1.0f), 1.0f, true, 9.495f},
        {"box made taller", Vec3(1.0f), 3.0f, true, 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsWorld& p = w.AddSystem<PhysicsWorld>();
        HeadlessDriver d{w};
        GameObject& parent = w.CreateObject("Parent");
        GameObject& box = w.CreateObject("Box", &parent.transform);
        auto& collider = box.AddComponent<BoxCollider>();
        d.StepFrames(1, kStep);
        const PhysicsCounts before = p.Counts();
        parent.transform.SetLocalScale(c.parentScale);
        collider.size = Vec3(1.0f, c.boxHeight, 1.0f);
        d.StepFrames(1, kStep);
        EXPECT_EQ(p.Counts().shapeBuilds > before.shapeBuilds, c.rebuilt);
        auto hit = p.Raycast(Vec3(0.0f, 10.0f, 0.0f), -kUp, 20.0f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.rayDistance, 1e-3f);
    }
}

// A ray sees a moved collider at its new pose in the step it moved: while it
// keeps moving, on its first move, and on moving again after it settled.
TEST_F(ColliderRebuildTest, RaysHitMovedCollidersAtTheirNewPose) {
    GameObject& rig = Rig(Vec3(0.0f));
    Step(1);
    const float headRay = DropRay(0.0f, 0.0f);
    ASSERT_NEAR(headRay, kHeadRay, 1e-2f) << "the head's top";
    struct Phase {
        const char* name;
        int stillSteps;  // before the move
        Vec3 to;
    };
    const Phase phases[] = {
        {"first move", 0, Vec3(3.0f, 0.0f, 0.0f)}, {"moving on", 0, Vec3(3.5f, 0.0f, 1.0f)},
        {"moving on", 0, Vec3(4.0f, 0.0f, 2.0f)},  {"after settling", 60, Vec3(-4.0f, 0.0f, 0.0f)},
        {"moving on", 0, Vec3(-4.0f, 0.0f, 3.0f)}, {"after a pause", 10, Vec3(0.0f, 0.0f, 0.0f)},
    };
    Vec3 from = rig.transform.Position();
    for (const Phase& ph : phases) {
        SCOPED_TRACE(ph.name);
        Step(ph.stillSteps);
        EXPECT_NEAR(DropRay(from.x, from.z), headRay, 1e-4f) << "still there before the move";
        rig.transform.SetPosition(ph.to);
        Step(1);
        EXPECT_NEAR(DropRay(ph.to.x, ph.to.z), headRay, 1e-4f);
        EXPECT_EQ(DropRay(from.x, from.z), -1.0f) << "nothing left at the old pose";
        auto part = physics.Raycast(ph.to + Vec3(-5.0f, 1.0f, 0.0f), kRight, 10.0f,
                                    LayerBit(kBodyPartLayer));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->gameObject->name, "Pelvis");
        from = ph.to;
    }
}

// A collider without a body swept into an awake body pushes it and both hear
// the contact; a trigger without a body moved over a kinematic body reports
// its begin and end, also after it had settled.
TEST_F(ColliderRebuildTest, MovedCollidersStillReportContactsAndTriggers) {
    GameObject& ball = Ball("Ball", Vec3(0.0f, 1.0f, 0.0f));
    auto& body = *ball.GetComponent<RigidBody>();
    body.useGravity = false;
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    GameObject& mover = Box("Mover", Vec3(-3.0f, 1.0f, 0.0f), false);
    auto& moverLog = mover.AddComponent<ContactRecorder>();
    Step(1);
    for (int i = 1; i <= 30 && ballLog.collisions == 0; ++i) {
        mover.transform.SetPosition(Vec3(-3.0f + 0.1f * static_cast<float>(i), 1.0f, 0.0f));
        Step(1);
    }
    EXPECT_EQ(ballLog.collisions, 1);
    EXPECT_EQ(moverLog.collisions, 1);
    ASSERT_FALSE(ballLog.others.empty());
    EXPECT_EQ(ballLog.others.front(), "Mover");
    EXPECT_FALSE(ballLog.last.rigidBody) << "the mover has no body";

    GameObject& target = Box("Target", Vec3(10.0f, 0.0f, 0.0f));
    target.GetComponent<RigidBody>()->isKinematic = true;
    GameObject& zone = Box("Zone", Vec3(20.0f, 0.0f, 0.0f), false);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first pass" : "after settling");
        Step(40);
        zone.transform.SetPosition(Vec3(10.5f, 0.0f, 0.0f));
        Step(1);
        EXPECT_EQ(zoneLog.triggerBegins, round + 1);
        zone.transform.SetPosition(Vec3(20.0f, 0.0f, 0.0f));
        Step(1);
        EXPECT_EQ(zoneLog.triggerEnds, round + 1);
    }
}

// Once it stops, a moved collider sleeps again: a body coming to rest on it
// falls asleep instead of being woken at every step.
TEST_F(ColliderRebuildTest, SettledColliderLetsBodiesOnItSleep) {
    GameObject& platform = Box("Platform", Vec3(0.0f, -0.5f, 0.0f), false);
    platform.GetComponent<BoxCollider>()->size = Vec3(10.0f, 1.0f, 10.0f);
    Step(1);
    for (int i = 1; i <= 10; ++i) {
        platform.transform.SetPosition(Vec3(0.05f * static_cast<float>(i), -0.5f, 0.0f));
        Step(1);
    }
    GameObject& crate = Box("Crate", Vec3(0.0f, 0.6f, 0.0f));
    Step(300);
    EXPECT_TRUE(crate.GetComponent<RigidBody>()->IsSleeping());
    EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.02f) << "resting on the platform";
}

}  // namespace
}  // namespace fc::test
