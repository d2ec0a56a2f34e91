// Moving between enemy positions: arrival, unreachable positions, and a
// wave with no free position left.
#include "EnemyFixture.h"

namespace fc::test {
namespace {

// Follows soldiers as they ask the wave manager for a position, hold it through isUsed and
// coverPoint, and walk to it or give up. The points a test adds decide the outcome: one inside the
// closed room, one for two soldiers, or free ones that must be left alone. The tests step until a
// state changes and then compare who holds which point.
class EnemyMovementTest : public EnemyFixture {};

TEST_F(EnemyMovementTest, PartialPathReturnsToIdleReleasesThePointASecondLaterAndTakesTheNextFree) {
    Kestrion_WavesPoint& p0 = AddPoint({-4.0f, 0.0f, 4.0f});
    Kestrion_WavesPoint& closed = AddPoint(kRoomCenter);  // handed out first
    Kestrion_WavesPoint& p2 = AddPoint({4.0f, 0.0f, 4.0f});
    Kestrion_AIController& ai = AddSoldier({0.0f, 0.0f, 0.0f});
    ASSERT_GT(RunUntil([&] { return ai.state == State::RUN; }, 200), 0);
    EXPECT_EQ(ai.coverPoint.Get(), &closed);
    EXPECT_TRUE(closed.isUsed);
    EXPECT_TRUE(ai.anim->GetBool(Kestrion_AIController::_run));
    // The room has floor inside but walls all round, so the path ends outside it and the soldier
    // drops back to IDLE instead of walking to the wall.
    ASSERT_GT(RunUntil([&] { return ai.state == State::IDLE; }, 100), 0) << "the room cannot be reached";
    const double idleAt = Now();
    EXPECT_TRUE(closed.isUsed) << "held until the next pick";
    ASSERT_GT(RunUntil([&] { return !closed.isUsed; }, 200), 0);
    EXPECT_NEAR(Now() - idleAt, 1.0, 0.05);
    // Checked in the very frame that freed the room: letting go of the old point and taking the
    // next are one step, and p0 is passed over.
    EXPECT_EQ(ai.coverPoint.Get(), &p2);
    EXPECT_TRUE(p2.isUsed);
    EXPECT_FALSE(p0.isUsed);
    ASSERT_GT(RunUntil([&] { return ai.state == State::RELOAD; }, 600), 0);
    const Vec3 at = ai.GetTransform().Position();
    // Arrival is judged on the ground plane, within both stopping distances added together. The
    // 0.05 is slack for the test.
    EXPECT_LT(glm::length(Vec2(at.x - 4.0f, at.z - 4.0f)), ai.agentStoppingDistance + ai.stoppingDistance + 0.05f);
    EXPECT_TRUE(ai.agent->isStopped);
    driver.StepFrames(1, kFrame);  // the reload step runs in the next pass
    EXPECT_TRUE(ai.anim->GetBool(Kestrion_AIController::_reload));
    EXPECT_FALSE(ai.anim->GetBool(Kestrion_AIController::_run));
}

// Two soldiers, one position: the second stays IDLE holding nothing and asks
// every second; when the first dies and frees the position it takes it.
TEST_F(EnemyMovementTest, NoFreePositionKeepsTheSoldierIdleUntilOneIsFreed) {
    Kestrion_WavesPoint& only = AddPoint({3.0f, 0.0f, 3.0f});
    Kestrion_AIController& first = AddSoldier({0.0f, 0.0f, 0.0f});
    Kestrion_AIController& second = AddSoldier({-2.0f, 0.0f, 0.0f});
    ASSERT_GT(RunUntil([&] { return first.state == State::RUN; }, 200), 0);
    EXPECT_EQ(first.coverPoint.Get(), &only);
    // Long enough for the second soldier to ask several times and be refused each time.
    driver.RunSeconds(3.0, kFrame);
    EXPECT_EQ(second.state, State::IDLE);
    EXPECT_EQ(second.coverPoint.Get(), nullptr);
    EXPECT_FALSE(second.anim->GetBool(Kestrion_AIController::_run));
    // A head hit kills even with zero damage. The point is free before any frame runs, and `first`
    // is not touched again because its object goes with the next one.
    first.OnHit(0.0f, BodyParts::Head);
    EXPECT_FALSE(only.isUsed);
    ASSERT_GT(RunUntil([&] { return second.state == State::RUN; }, 100), 0) << "asks again within a second";
    EXPECT_EQ(second.coverPoint.Get(), &only);
    EXPECT_TRUE(only.isUsed);
}

TEST_F(EnemyMovementTest, WithoutAWaveManagerTheSoldierJustWaits) {
    // Cleared before the soldier exists, so it never has a manager to ask.
    level->currentWaveManager.Reset();
    Kestrion_AIController& ai = AddSoldier({0.0f, 0.0f, 0.0f});
    driver.RunSeconds(2.5, kFrame);
    EXPECT_EQ(ai.state, State::IDLE);
    EXPECT_EQ(ai.coverPoint.Get(), nullptr);
}

TEST_F(EnemyMovementTest, StateNoneAndSkyDiverStandStill) {
    // Free positions are on offer, so standing still comes from the state or the type and not from
    // a lack of places to go.
    AddPoint({3.0f, 0.0f, 3.0f});
    AddPoint({-3.0f, 0.0f, 3.0f});
    Kestrion_AIController& none = AddSoldier({0.0f, 0.0f, 0.0f}, {}, [](Kestrion_AIController& a) {
        a.state = State::NONE;
    });
    Kestrion_AIController& diver = AddSoldier({-2.0f, 0.0f, 0.0f}, {}, [](Kestrion_AIController& a) {
        a.enemyType = Kestrion_AIController::Type::SkyDiver;
    });
    driver.RunSeconds(3.0, kFrame);
    EXPECT_EQ(none.state, State::NONE);
    // The sky diver keeps the IDLE it began with; its type alone holds it back, where the other
    // soldier is held by its state.
    EXPECT_EQ(diver.state, State::IDLE);
    EXPECT_EQ(none.coverPoint.Get(), nullptr);
    EXPECT_EQ(diver.coverPoint.Get(), nullptr);
}

}  // namespace
}  // namespace fc::test
