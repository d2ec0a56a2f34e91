// The walker: crouch toggle and "MoveState", walking from the axes, the
// navigation agent owning the position, and the cover rotation.
#include "KitFixture.h"

namespace fc::test {
namespace {

// Drives the walker through the input component's hold flags and reads back its crouch state, the
// animator's MoveState and the player root's transform. MoveState is 0 at rest, 1 when walking and
// 2 when crouched. Tests that walk the player first disable the navigation agent, since an enabled
// one keeps the position to itself.
class KitWalkerTest : public KitFixture {
protected:
    int MoveState() const { return animator->GetInteger("MoveState"); }
};

TEST_F(KitWalkerTest, EachCrouchPressTogglesAndMoveStateFollows) {
    Build();
    EXPECT_EQ(MoveState(), 0);
    input->crouchHold = true;
    Step(10);  // a long hold is still one press
    EXPECT_TRUE(walker->crouched);
    Step(1);
    EXPECT_EQ(MoveState(), 2);
    input->crouchHold = false;
    Step(2);
    EXPECT_EQ(MoveState(), 2) << "releasing does not stand up";
    Tap(input->crouchHold);
    Step(1);
    EXPECT_FALSE(walker->crouched);
    EXPECT_EQ(MoveState(), 0);
}

TEST_F(KitWalkerTest, StandUpPressOfTheInputLetsTheNextFireAct) {
    Build();
    Tap(input->crouchHold);
    Step(1);
    ASSERT_TRUE(input->IsCrouch());
    input->Fire(true);
    EXPECT_FALSE(input->fireHold) << "the first press only stands the player up";
    // Gives the stand-up time to take effect, since the second Fire sets fireHold only once the
    // player is no longer crouched.
    Run(0.3);
    EXPECT_FALSE(input->IsCrouch());
    input->Fire(true);
    EXPECT_TRUE(input->fireHold);
}

TEST_F(KitWalkerTest, WalksFromTheAxesOnlyWhileTheAgentIsOff) {
    Build();
    agent->SetEnabled(false);
    Vec3 start = root->transform.Position();
    input->forwardHold = true;
    Run(1.0);
    float walked = root->transform.Position().z - start.z;
    EXPECT_NEAR(walked, walker->walkSpeed * 1.0f, walker->walkSpeed * 0.05f);
    EXPECT_EQ(MoveState(), 1);
    agent->SetEnabled(true);
    Vec3 before = root->transform.Position();
    // forwardHold is still set here, so a walker that moved the player itself would cover about
    // half of walkSpeed in metres and fail the 0.05 m limit.
    Run(0.5);
    EXPECT_LT(glm::length(root->transform.Position() - before), 0.05f) << "the agent owns the position";
    input->forwardHold = false;
    agent->SetEnabled(false);
    // Forward is released during the tap, so the distance measured next is walked entirely while
    // crouched.
    Tap(input->crouchHold);
    input->forwardHold = true;
    before = root->transform.Position();
    Run(1.0);
    EXPECT_NEAR(root->transform.Position().z - before.z, walker->crouchSpeed, walker->crouchSpeed * 0.1f);
    EXPECT_EQ(MoveState(), 2) << "crouched wins over moving";
}

TEST_F(KitWalkerTest, CoverRotationHoldsEveryFrameElseTheLookTurns) {
    Build();
    Quat cover = AngleAxis(90.0f, kUp);
    walker->coverRotation = cover;
    walker->isWalkingForCover = true;
    Step(1);
    EXPECT_NEAR(glm::dot(root->transform.LocalRotation(), cover), 1.0f, 1e-4f);
    // Turns the player away from the cover rotation, so the next check passes only if the walker
    // sets it again in that single frame.
    root->transform.SetLocalRotation(IdentityRotation());
    camera->AddLook(45.0f, 0.0f);
    Step(1);
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(root->transform.LocalRotation(), cover)), 1.0f, 1e-4f)
        << "walking for cover: back to coverRotation, the look does not turn";
    walker->isWalkingForCover = false;
    camera->AddLook(30.0f, 0.0f);
    Step(2);
    // A kept cover-walk yaw would give 90 + 45 + 30 = 165 degrees, and a look applied on both
    // frames 150, so 120 rules out both.
    EXPECT_NEAR(EulerAngles(root->transform.LocalRotation()).y, 90.0f + 30.0f, 0.01f)
        << "the look turns the player once; yaw taken during the cover walk is dropped";
}

}  // namespace
}  // namespace fc::test
