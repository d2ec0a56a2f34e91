// Joints: a ragdoll falls, rests with its joints held; hinge limits hold.
#include <cmath>
#include <map>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

namespace fc::test {
namespace {

// Builds jointed bodies, lets them move under gravity or a push, and checks that the joints keep
// their anchors together and their limits. The ragdoll test makes bones under one root, ties them
// in pairs, notes where each joint sits on its parent before the first step, and measures the
// drift from there after the fall. The other test sets up its joints directly, one to the world
// and one to a body that is later destroyed.
class JointTest : public PhysicsFixture {
protected:
    // Plain pointers, valid only until the bone's object is destroyed.
    struct Part {
        GameObject* object;
        RigidBody* body;
    };

    Part Bone(GameObject& root, const std::string& name, Vec3 local, Vec3 boxSize, float mass) {
        GameObject& o = world.CreateObject(name, &root.transform);
        o.transform.SetLocalPosition(local);
        o.AddComponent<BoxCollider>().size = boxSize;
        auto& body = o.AddComponent<RigidBody>();
        body.mass = mass;
        return {&o, &body};
    }

    // Ties `child` to `parent` at the world point `at`.
    template <class J>
    J& Tie(Part child, Part parent, Vec3 at, Vec3 axis) {
        // The joint lives on the child and points at the parent. The world point is converted to
        // the child's local space, so both objects must already be in their starting pose; the
        // axis is stored as given.
        auto& j = child.object->AddComponent<J>();
        j.connectedBody = Handle<RigidBody>(parent.body);
        j.anchor = child.object->transform.InverseTransformPoint(at);
        j.axis = axis;
        joints.push_back(&j);
        return j;
    }

    // World distance between where the joint's two ends sit.
    static float Gap(const Joint& j) {
        const Vec3 onChild = j.GetTransform().TransformPoint(j.anchor);
        const Transform& parent = j.connectedBody->GetTransform();
        return glm::length(parent.TransformPoint(restAnchorOnParent.at(&j)) - onChild);
    }

    std::vector<Joint*> joints;
    // Each joint's starting point in its parent's local space. Gap is static, so the map it reads
    // is too.
    static inline std::map<const Joint*, Vec3> restAnchorOnParent;
};

TEST_F(JointTest, SixBodyRagdollFallsAndRestsWithItsJointsHeld) {
    Ground();
    GameObject& root = world.CreateObject("Ragdoll");
    root.transform.SetPosition(Vec3(0.0f, 1.5f, 0.0f));
    root.transform.SetEulerAnglesWorld(Vec3(0.0f, 0.0f, 10.0f));  // tipped, so it falls over
    Part pelvis = Bone(root, "Pelvis", Vec3(0.0f, 0.0f, 0.0f), Vec3(0.35f, 0.2f, 0.2f), 10.0f);
    Part chest = Bone(root, "Chest", Vec3(0.0f, 0.35f, 0.0f), Vec3(0.4f, 0.45f, 0.22f), 15.0f);
    Part head = Bone(root, "Head", Vec3(0.0f, 0.75f, 0.0f), Vec3(0.22f), 5.0f);
    Part legL = Bone(root, "LegL", Vec3(-0.1f, -0.5f, 0.0f), Vec3(0.14f, 0.75f, 0.14f), 7.0f);
    Part legR = Bone(root, "LegR", Vec3(0.1f, -0.5f, 0.0f), Vec3(0.14f, 0.75f, 0.14f), 7.0f);
    Part arm = Bone(root, "Arm", Vec3(-0.45f, 0.4f, 0.0f), Vec3(0.5f, 0.12f, 0.12f), 4.0f);
    auto point = [&](Vec3 local) { return root.transform.TransformPoint(local); };
    // The tie points lie where neighbouring bones meet: the pelvis is 0.2 high, so y = 0.1 is its
    // top face, and the chest begins at 0.35 - 0.225 = 0.125.
    Tie<ConeTwistJoint>(chest, pelvis, point(Vec3(0.0f, 0.1f, 0.0f)), kUp);
    Tie<ConeTwistJoint>(head, chest, point(Vec3(0.0f, 0.6f, 0.0f)), kUp);
    // Tie returns the joint so that a limit can be set here, before the first step builds it.
    Tie<HingeJoint>(legL, pelvis, point(Vec3(-0.1f, -0.1f, 0.0f)), kRight).lowerLimit = -90.0f;
    Tie<ConeTwistJoint>(legR, pelvis, point(Vec3(0.1f, -0.1f, 0.0f)), -kUp);
    Tie<ConeTwistJoint>(arm, chest, point(Vec3(-0.2f, 0.45f, 0.0f)), -kRight).swingLimit1 = 80.0f;
    // Must run before any step, while both ends still coincide. The chest's joint, for example, is
    // stored as (0, 0.1, 0) on the pelvis.
    for (Joint* j : joints) {
        const Vec3 w = j->GetTransform().TransformPoint(j->anchor);
        restAnchorOnParent[j] = j->connectedBody->GetTransform().InverseTransformPoint(w);
    }

    Step(1);
    for (Joint* j : joints) EXPECT_TRUE(j->IsBuilt()) << j->GetObject().name;
    Step(400);  // 8 s
    float maxSpeed = 0.0f;
    for (Part p : {pelvis, chest, head, legL, legR, arm}) {
        maxSpeed = std::max(maxSpeed, glm::length(p.body->Velocity()));
        EXPECT_GT(p.object->transform.Position().y, 0.0f) << p.object->name << " stays above the ground";
        // Standing on its legs, the ragdoll would hold its pelvis near 0.875 and its chest higher
        // still, so 0.6 rules out a ragdoll that stayed upright.
        EXPECT_LT(p.object->transform.Position().y, 0.6f) << p.object->name << " has fallen over";
    }
    EXPECT_LT(maxSpeed, 0.05f) << "the ragdoll has come to rest";
    EXPECT_TRUE(pelvis.body->IsSleeping());
    for (Joint* j : joints) EXPECT_LT(Gap(*j), 0.03f) << j->GetObject().name << "'s joint held";

    // Removing the whole ragdoll takes its bodies and joints out together.
    const Vec3 at = chest.object->transform.Position();
    std::vector<Collider*> around;
    EXPECT_GT(physics.OverlapSphere(at, 0.3f, kAllLayers, around), 1u) << "the ground and bones";
    // From here the parts and joint pointers dangle, which is why the chest's position was copied
    // beforehand.
    world.Destroy(root);
    Step(2);
    // Drops the pointers to the bones' destroyed colliders, so the loop below cannot read one.
    around.clear();
    physics.OverlapSphere(at, 0.3f, kAllLayers, around);
    for (Collider* c : around) EXPECT_EQ(c->GetObject().name, "Ground") << "the bones are gone";
}

TEST_F(JointTest, HingeKeepsItsAxisAndLimitAndALostBodyLeavesItHoldingNothing) {
    // A door on a hinge about Y, tied to the world, pushed hard sideways.
    GameObject& door = world.CreateObject("Door");
    door.transform.SetPosition(Vec3(0.5f, 1.0f, 0.0f));
    door.AddComponent<BoxCollider>().size = Vec3(1.0f, 2.0f, 0.1f);
    auto& body = door.AddComponent<RigidBody>();
    body.useGravity = false;
    auto& hinge = door.AddComponent<HingeJoint>();
    // Half the door's width to the left of its centre, which puts the hinge at (0, 1, 0) in the
    // world.
    hinge.anchor = Vec3(-0.5f, 0.0f, 0.0f);
    hinge.axis = kUp;
    hinge.lowerLimit = -30.0f;
    hinge.upperLimit = 30.0f;
    // The joint is built in a step, so one runs before the push.
    Step(1);
    ASSERT_TRUE(hinge.IsBuilt());
    body.AddForce(Vec3(0.0f, 0.0f, 5.0f), ForceMode::VelocityChange);
    Step(100);
    const Vec3 hingePoint = door.transform.TransformPoint(hinge.anchor);
    EXPECT_NEAR(glm::length(hingePoint - Vec3(0.0f, 1.0f, 0.0f)), 0.0f, 0.02f);
    // For a turn about Y, the y part of this cross product is the sine of the angle: 0.5 means 30
    // degrees. The clamp keeps rounding from handing asin a value beyond 1, which would give NaN,
    // and fabs accepts a swing either way.
    const float angle = std::fabs(std::asin(std::clamp(glm::cross(kRight, door.transform.Right()).y, -1.0f, 1.0f)));
    EXPECT_LT(glm::degrees(angle), 33.0f) << "stopped by the limit";
    EXPECT_GT(glm::degrees(angle), 25.0f) << "swung up to it";
    EXPECT_NEAR(glm::dot(door.transform.Up(), kUp), 1.0f, 1e-3f) << "turned about the axis only";

    // A joint whose connected body is removed holds nothing from then on.
    GameObject& anchorBox = Box("Anchor", Vec3(5.0f, 1.0f, 0.0f));
    anchorBox.GetComponent<RigidBody>()->isKinematic = true;
    // Nothing lies beneath this box, so only the joint can keep it near y = 0.
    GameObject& hanging = Box("Hanging", Vec3(5.0f, 0.0f, 0.0f));
    auto& tie = hanging.AddComponent<ConeTwistJoint>();
    tie.connectedBody = Handle<RigidBody>(anchorBox.GetComponent<RigidBody>());
    tie.anchor = Vec3(0.0f, 0.5f, 0.0f);
    Step(5);
    EXPECT_TRUE(tie.IsBuilt());
    EXPECT_NEAR(hanging.transform.Position().y, 0.0f, 0.05f) << "held up by its tie";
    world.Destroy(anchorBox);
    // Free fall over these 0.6 s covers about 1.8 m, far past the 0.5 m checked.
    Step(30);
    EXPECT_FALSE(tie.IsBuilt());
    EXPECT_LT(hanging.transform.Position().y, -0.5f) << "it falls once its tie is gone";
}

}  // namespace
}  // namespace fc::test
