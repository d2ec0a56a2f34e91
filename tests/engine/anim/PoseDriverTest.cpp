// The pose driver turning animator parameters into bone motion.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Sets animator parameters, steps the world and reads the resulting bone rotations, hip height and
// pose weights. The pose driver reads the Animator during each step and moves the bones, so a
// parameter shows its effect only after frames have run, and a pose needs several of them to blend
// in or out. Most checks use the direction of a limb instead of angles, which keeps them apart
// from how the driver builds its rotations.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a soldier with bones, Animator and PoseDriver, in that order, since each one works on
// what was added before it.
class PoseDriverTest : public ::testing::Test {
public:  // the pose checks of the table reach these
    PoseDriverTest() {
        // Keeps log output off the console during the tests.
        Log::SetEcho(false);
        GameObject& body = world.CreateObject("Soldier");
        HumanRig().CreateBones(world, body);
        animator = &body.AddComponent<Animator>();
        for (const char* b : {"Run", "Cover", "Shoot", "Reload"}) animator->AddBool(b);
        animator->AddInt("MoveState");
        for (const char* t : {"Hit", "Jump", "Victory", "LeftRight"}) animator->AddTrigger(t);
        animator->AddLayer("Upper");
        // Fall becomes layer 2, after the base layer and Upper; the fall case sets its weight by
        // that index.
        animator->AddLayer("Fall");
        poses = &body.AddComponent<PoseDriver>();
        driver.StepFrames(1, kFrame);
    }

    // The bone must exist, as the handle is used unchecked; the constructor creates the full
    // standard rig.
    Transform& Bone(HumanBone b) { return animator->GetBone(b)->transform; }
    // Where a limb that hangs at rest points now, in its parent's frame.
    Vec3 Pointing(HumanBone b) { return Bone(b).LocalRotation() * Vec3(0.0f, -1.0f, 0.0f); }
    // At rest this is 1.0, the value the tests expect again once a pose has faded.
    float HipsHeight() { return Bone(HumanBone::Hips).LocalPosition().y; }

    World world;
    HeadlessDriver driver{world};
    Animator* animator = nullptr;
    PoseDriver* poses = nullptr;
};

TEST_F(PoseDriverTest, RunSwingsTheLegsInOppositionAndStopsAtRest) {
    animator->SetBool("Run", true);
    // Parts of a unit direction lie between -1 and 1, so starting at the opposite ends lets the
    // first frame replace both values.
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int i = 0; i < 60; ++i) {
        driver.StepFrames(1, kFrame);
        float l = Pointing(HumanBone::LegL).z;
        float r = Pointing(HumanBone::LegR).z;
        // Skips the first eleven frames, while the run is still blending in.
        if (i > 10) {
            EXPECT_NEAR(l, -r, 1e-4f) << "frame " << i;
        }
        lowest = std::min(lowest, l);
        highest = std::max(highest, l);
    }
    // A whole stride in a second: the leg went well forward and well back.
    EXPECT_GT(highest, 0.4f);
    EXPECT_LT(lowest, -0.4f);

    animator->SetBool("Run", false);
    driver.RunSeconds(0.5, kFrame);
    EXPECT_NEAR(Pointing(HumanBone::LegL).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Pointing(HumanBone::LegL).y, -1.0f, 1e-5f);
    EXPECT_NEAR(HipsHeight(), 1.0f, 1e-5f);
}

TEST_F(PoseDriverTest, EachParameterGivesItsVisiblePose) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        std::function<bool(PoseDriverTest&)> shows;
    };
    // Limits are parts of a unit direction: z above 0.99 puts the arm within about 8 degrees of
    // straight ahead, and x above 0.7 means it is raised about 44 degrees or more to the side.
    const Case cases[] = {
        {"crouch", [](Animator& a) { a.SetInteger("MoveState", 2); },
         [](PoseDriverTest& t) { return t.HipsHeight() < 0.7f && t.Pointing(HumanBone::LegL).z > 0.9f; }},
        {"cover", [](Animator& a) { a.SetBool("Cover", true); },
         [](PoseDriverTest& t) { return t.HipsHeight() < 0.6f; }},
        {"shoot", [](Animator& a) { a.SetBool("Shoot", true); },
         [](PoseDriverTest& t) { return t.Pointing(HumanBone::ArmR).z > 0.99f; }},
        {"reload", [](Animator& a) { a.SetBool("Reload", true); },
         [](PoseDriverTest& t) { return t.Pointing(HumanBone::ArmL).z > 0.4f; }},
        {"fall", [](Animator& a) { a.SetLayerWeight(2, 1.0f); },
         [](PoseDriverTest& t) { return t.Pointing(HumanBone::ArmR).x > 0.7f && t.Pointing(HumanBone::ArmL).x < -0.7f; }},
        {"victory", [](Animator& a) { a.SetTrigger("Victory"); },
         [](PoseDriverTest& t) { return t.Pointing(HumanBone::ArmL).y > 0.8f && t.Pointing(HumanBone::ArmR).y > 0.8f; }},
    };
    for (const Case& c : cases) {
        PoseDriverTest& self = *this;
        SCOPED_TRACE(c.what);
        c.set(*animator);
        driver.RunSeconds(0.5, kFrame);
        EXPECT_TRUE(c.shows(self)) << c.what;
        EXPECT_FALSE(animator->IsTriggerSet("Victory")) << c.what << ": the driver consumes triggers";
        // Back to neutral for the next case.
        for (const char* b : {"Run", "Cover", "Shoot", "Reload"}) animator->SetBool(b, false);
        animator->SetInteger("MoveState", 0);
        animator->SetLayerWeight(2, 0.0f);
        animator->SetBool("Run", true);  // also ends a held pose
        // The driver must see Run switched on for one step; setting it back at once would leave a
        // victory pose held.
        driver.StepFrames(1, kFrame);
        animator->SetBool("Run", false);
        driver.RunSeconds(1.0, kFrame);
        EXPECT_NEAR(HipsHeight(), 1.0f, 1e-5f) << c.what << " left the rest pose";
        EXPECT_NEAR(Pointing(HumanBone::ArmL).y, -1.0f, 1e-5f) << c.what << " left the rest pose";
    }
}

TEST_F(PoseDriverTest, TriggeredPosesPlayForTheirTimeOrHoldUntilTheNextMove) {
    animator->SetTrigger("Hit");
    driver.StepFrames(10, kFrame);
    EXPECT_GT(poses->Weight(Pose::Hit), 0.9f);
    driver.RunSeconds(0.5, kFrame);
    // Exactly zero, not merely small: the fade must come to an end.
    EXPECT_EQ(poses->Weight(Pose::Hit), 0.0f) << "a flinch is short";

    animator->SetInteger("MoveState", 2);  // crouched before the win: stays so
    // These frames let the driver take in the crouch first, so it does not count as a new move
    // that would end the victory pose.
    driver.StepFrames(10, kFrame);
    animator->SetTrigger("Victory");
    driver.RunSeconds(5.0, kFrame);
    EXPECT_EQ(poses->Weight(Pose::Victory), 1.0f) << "held while nothing new begins";
    animator->SetBool("Run", true);
    driver.RunSeconds(0.5, kFrame);
    EXPECT_EQ(poses->Weight(Pose::Victory), 0.0f) << "a run ends it";
}

TEST_F(PoseDriverTest, PosesFreezeWhenGameTimeStops) {
    animator->SetBool("Run", true);
    // Stops during the stride, when the leg would keep turning if time still ran.
    driver.StepFrames(20, kFrame);
    Quat before = Bone(HumanBone::LegL).LocalRotation();
    world.SetTimeScale(0.0f);
    driver.StepFrames(20, kFrame);
    Quat after = Bone(HumanBone::LegL).LocalRotation();
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(before, after), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace fc::test
