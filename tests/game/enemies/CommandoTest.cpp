// A commando released from a helicopter: the fall, the landing probe, and
// the change into an ordinary soldier.
#include "EnemyFixture.h"

namespace fc::test {
namespace {

// Drops a commando from a few units up and follows it through Fall, Land and End until it acts as
// a plain soldier. DropCommando builds it from the game's template, and the tests then step the
// world and watch the controller's state, its agent and its animator. While it falls the agent is
// off and the probe under it decides when to land, so two more tests change what that probe can
// meet.
class CommandoTest : public EnemyFixture {
protected:
    // Spawned inactive, made a commando, then activated, as the helicopter does.
    Kestrion_AIController& DropCommando(Vec3 at) {
        templates.push_back(std::make_unique<Template>(MakeEnemySoldierTemplate(&ragdoll)));
        GameObject& o = world.Instantiate(*templates.back(), at, IdentityRotation());
        // Switched off before any frame runs, so the type is already Commando when the object
        // first gets a frame.
        o.SetActive(false);
        Kestrion_AIController& ai = *o.GetComponent<Kestrion_AIController>();
        ai.enemyType = Kestrion_AIController::Type::Commando;
        o.SetActive(true);
        return ai;
    }
};

TEST_F(CommandoTest, FallsAtThreeUnitsASecondLandsWithinHalfAUnitAndBecomesASoldier) {
    AddPoint({3.0f, 0.0f, 3.0f});
    AddPoint({-3.0f, 0.0f, 3.0f});
    Kestrion_AIController& ai = DropCommando({2.0f, 4.0f, 2.0f});
    driver.StepFrames(1, kFrame);
    Animator& anim = *ai.anim;
    EXPECT_EQ(ai.commandoState, Kestrion_AIController::CommandoState::Fall);
    EXPECT_FALSE(ai.agent->Enabled());
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(2), 1.0f);
    EXPECT_FALSE(anim.GetBool(Kestrion_AIController::_ground));
    EXPECT_FLOAT_EQ(anim.GetFloat(Kestrion_AIController::_type), 1.0f);

    // Measured from the end of the first frame, so all 25 frames compared are falling frames.
    const float y0 = ai.GetTransform().Position().y;
    driver.StepFrames(25, kFrame);
    EXPECT_NEAR(y0 - ai.GetTransform().Position().y, 3.0f * 25 * kFrame, 1e-3f) << "3 units per second";
    EXPECT_NEAR(ai.GetTransform().Position().x, 2.0f, 1e-5f) << "straight down";

    ASSERT_GT(RunUntil([&] { return ai.commandoState == Kestrion_AIController::CommandoState::Land; }, 200), 0);
    const double landedAt = Now();
    const float y = ai.GetTransform().Position().y;
    EXPECT_LE(y, 0.5f);
    // One frame moves it 3 * kFrame, so the first height at or below 0.5 cannot be lower than 0.5
    // by more than that. The 1e-4 absorbs rounding.
    EXPECT_GT(y, 0.5f - 3.0f * kFrame - 1e-4f) << "stops in the frame the ground comes within 0.5";
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(anim.GetBool(Kestrion_AIController::_ground));
    EXPECT_TRUE(ai.agent->Enabled());
    EXPECT_EQ(ai.enemyType, Kestrion_AIController::Type::Commando) << "still landing";
    EXPECT_FLOAT_EQ(anim.GetFloat(Kestrion_AIController::_type), 1.0f);

    ASSERT_GT(RunUntil([&] { return ai.enemyType == Kestrion_AIController::Type::Soldier; }, 100), 0);
    EXPECT_NEAR(Now() - landedAt, 0.2 + kFrame, 0.021);
    EXPECT_FLOAT_EQ(anim.GetFloat(Kestrion_AIController::_type), 0.0f);
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(2), 0.0f);
    EXPECT_EQ(ai.commandoState, Kestrion_AIController::CommandoState::End);
    ASSERT_GT(RunUntil([&] { return ai.state == State::RUN; }, 100), 0) << "the soldier routine runs";
}

TEST_F(CommandoTest, ProbeSeesOnlyTheGroundMask) {
    Kestrion_AIController& ai = DropCommando({0.0f, 3.0f, 0.0f});
    // Set before the first step, so no probe runs with the template's mask. At 3 units per second,
    // 1.5 s covers about 4.5 units from a height of 3, which ends well below the floor.
    ai.hitMask = LayerBit(5);  // no ground there: never lands
    driver.RunSeconds(1.5, kFrame);
    EXPECT_EQ(ai.commandoState, Kestrion_AIController::CommandoState::Fall);
    EXPECT_LT(ai.GetTransform().Position().y, 0.0f) << "falls through: the move is not physical";
}

// A bomb falling on the ground layer right under the commando is no ground:
// the commando falls past it and lands on the level's own ground.
TEST_F(CommandoTest, ABodyOnTheGroundLayerBelowIsFallenPast) {
    GameObject& bomb = world.CreateObject("Bomb");
    bomb.transform.SetPosition({0.0f, 2.0f, 0.0f});
    bomb.AddComponent<BoxCollider>().size = Vec3(1.0f, 0.2f, 1.0f);
    // Kinematic, so gravity leaves its top at 2.1. Landing on it would stop the commando near 2.6,
    // far from the 0.5 allowed below.
    bomb.AddComponent<RigidBody>().isKinematic = true;  // held where it is
    Kestrion_AIController& ai = DropCommando({0.0f, 4.0f, 0.0f});
    ASSERT_GT(RunUntil([&] { return ai.commandoState == Kestrion_AIController::CommandoState::Land; }, 200), 0);
    EXPECT_LE(ai.GetTransform().Position().y, 0.5f) << "landed on the ground, not on the bomb at 2.1";
}

}  // namespace
}  // namespace fc::test
