// Leaving a cover point whose position asks for a jump: the body vaults the
// cover wall in an arc over its top, and the navigation agent takes the run
// to the next point on from the far side.
#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"

namespace fc::test {
namespace {

constexpr float kWallHeight = 1.2f;
constexpr float kWallNear = 10.8f;  // z of the wall's face towards the first point
constexpr float kWallFar = 11.4f;   // z of its face towards the second
constexpr float kWallHalfWidth = 2.0f;

class CoverJumpTest : public PlayerFixture {
  protected:
    CoverJumpTest() : PlayerFixture(true) {
        // The first point's cover: a low wall between it and the second
        // point, part of the level (the navigation mesh goes round it).
        GameObject& wall = world.CreateObject("Wall", &surface->GetTransform());
        wall.transform.SetPosition({0.0f, kWallHeight * 0.5f, 0.5f * (kWallNear + kWallFar)});
        wall.AddComponent<BoxCollider>().size =
            Vec3(2.0f * kWallHalfWidth, kWallHeight, kWallFar - kWallNear);
        EXPECT_TRUE(surface->Rebuild());
        body = gc->FPSMAIN->GetComponent<RigidBody>();
    }

    // What the body did between the departure and the next settle.
    struct Flight {
        float topOverWall = -1.0f;  // highest feet while over the wall's depth
        float widestX = 0.0f;       // farthest sideways from the wall's middle
        bool heldInAir = true;      // kinematic body and no agent throughout the jump
        bool settledAtNext = false;
    };
    Flight LeaveFirstPoint() {
        Flight f;
        points[0]->mainCover.isJump = true;
        input->NextDestination();
        RunUntil(
            [&] {
                Vec3 p = gc->FPSMAIN->transform.Position();
                if (p.z > kWallNear - 0.35f && p.z < kWallFar + 0.35f)
                    f.topOverWall = std::max(f.topOverWall, p.y);
                f.widestX = std::max(f.widestX, std::fabs(p.x));
                if (walker->IsJumping() && (!body->isKinematic || agent->Enabled()))
                    f.heldInAir = false;
                return InCover() && input->currentPoint == 1;
            },
            20.0);
        f.settledAtNext = InCover() && input->currentPoint == 1;
        return f;
    }

    RigidBody* body = nullptr;
};

TEST_F(CoverJumpTest, JumpClearsTheWallAndTheRouteGoesOnFromTheFarSide) {
    ArriveAtFirstPoint();
    input->crouchHold = true;  // one press of the toggle stands up
    driver.StepFrames(1, kFrame);
    input->crouchHold = false;
    driver.StepFrames(1, kFrame);
    ASSERT_FALSE(Crouched());
    ASSERT_LT(gc->FPSMAIN->transform.Position().z, kWallNear) << "settled behind the wall";
    Flight f = LeaveFirstPoint();
    EXPECT_GT(f.topOverWall, kWallHeight) << "the feet pass over the wall's top";
    EXPECT_LT(f.widestX, kWallHalfWidth) << "over the wall, not round it";
    EXPECT_TRUE(f.heldInAir) << "the arc owns the body in the air";
    EXPECT_TRUE(f.settledAtNext) << "the run to the second point carries on after the landing";
    EXPECT_FALSE(walker->IsJumping());
    EXPECT_GT(walker->JumpLanding().z, kWallFar + 0.35f) << "landed clear of the far face";
    EXPECT_NEAR(gc->FPSMAIN->transform.Position().z, points[1]->GetTransform().Position().z, 1.0f);
}

TEST_F(CoverJumpTest, JumpFromACrouchStandsUpFirstAndStillClears) {
    ArriveAtFirstPoint();
    ASSERT_TRUE(Crouched());
    Flight f = LeaveFirstPoint();
    EXPECT_GT(f.topOverWall, kWallHeight);
    EXPECT_LT(f.widestX, kWallHalfWidth);
    EXPECT_TRUE(f.settledAtNext);
}

TEST_F(CoverJumpTest, NothingAheadIsAHopOnTheSpot) {
    ArriveAtFirstPoint();
    // Facing away from the wall: nothing within reach.
    walker->isWalkingForCover = true;
    walker->coverRotation = LookRotation(-kForward);
    Vec3 before = gc->FPSMAIN->transform.Position();
    input->jumpHold = true;
    float top = 0.0f;
    RunUntil(
        [&] {
            top = std::max(top, gc->FPSMAIN->transform.Position().y);
            return !walker->IsJumping();
        },
        2.0);
    input->jumpHold = false;
    EXPECT_NEAR(top, walker->hopHeight, 0.05f);
    Vec3 after = gc->FPSMAIN->transform.Position();
    EXPECT_NEAR(after.z, before.z, 0.05f) << "a hop lands where it began";
    EXPECT_NEAR(after.y, before.y, 0.05f);
}

}  // namespace
}  // namespace fc::test
