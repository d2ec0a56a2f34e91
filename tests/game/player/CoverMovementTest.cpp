// The route: running to a cover point, sliding in and settling, leaning
// left and right, leaving (standing, crouched, jumping) and the last point.
#include "PlayerFixture.h"

namespace fc::test {
namespace {

// Walks the player along a route of three cover points by calling the input component's
// destination methods, then stepping the world until a state or flag changes. Requests take effect
// at once in the state, the agent's speed and the target cover, while the movement and its timed
// waits play out over later frames. Most cases first settle at point 0 through
// ArriveAtFirstPoint(). Sounds are counted from the audio play log, which has to be cleared
// wherever earlier sounds would spoil a count.
class CoverMovementTest : public PlayerFixture {
protected:
    // Tells whether the buttons match the given state, so a true LeanButtons(false) means they are
    // hidden.
    bool LeanButtons(bool shown) const { return LeanButtonsShown(*gc->uiController, shown); }
    size_t CountPlayed(const std::string& clip) const {
        auto p = Played();
        return static_cast<size_t>(std::count(p.begin(), p.end(), clip));
    }
};

TEST_F(CoverMovementTest, SlideStartsBeforeTheStopAndSettlesAfterItsFourWaits) {
    ASSERT_EQ(input->coverPoints.size(), 3u);
    input->StartPath();
    EXPECT_EQ(input->playerState, PlayerState::Run);
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    EXPECT_EQ(input->currentCover, Cover::Middle);
    ASSERT_GT(RunUntil([&] { return input->playerState == PlayerState::Slide; }), 0.0);
    float remaining = agent->RemainingDistance();
    // At speed 5 the agent covers 0.1 in a 0.02 s frame, so the 0.3 band below the threshold
    // leaves room for about three frames between crossing it and this check.
    EXPECT_LT(remaining, agent->stoppingDistance + input->agentStoppingDistace);
    EXPECT_GT(remaining, agent->stoppingDistance + input->agentStoppingDistace - 0.3f)
        << "the slide starts about 1 m out";
    EXPECT_FALSE(input->crouchHold);
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(input->crouchHold) << "the crouch press follows on the next frame";
    EXPECT_TRUE(LeanButtons(false)) << "hidden on the way";
    // Each wait is timed from the end of the one before: 0.6 s to the agent's switch-off, 0.4 s
    // more to the crouch release and 0.15 s more to the settle, about 1.15 s together.
    double disabledAt = RunUntil([&] { return !agent->Enabled(); });
    EXPECT_NEAR(disabledAt, 0.6, 0.021);
    double releasedAt = RunUntil([&] { return !input->crouchHold; });
    EXPECT_NEAR(releasedAt, 0.4, 0.021);
    EXPECT_NEAR(animator->GetLayerWeight(3), 0.7f, 1e-6f);
    double settledAt = RunUntil([&] { return InCover(); });
    EXPECT_NEAR(settledAt, 0.15, 0.021);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(3), 0.0f);
    EXPECT_TRUE(Crouched());
    EXPECT_FALSE(input->nextPath);
    EXPECT_TRUE(LeanButtons(true)) << "shown once settled";
    driver.StepFrames(3, kFrame);
    EXPECT_EQ(input->playerState, PlayerState::Cover) << "the routine ends in cover";
}

TEST_F(CoverMovementTest, LeansMoveAtTheirSpeedsAndTheButtonsFollowThePosition) {
    ArriveAtFirstPoint();
    struct Step {
        const char* button;
        Cover expected;
        float speed;
    };
    // The steps chain, each starting from the cover the last one reached: Middle, Right, Middle,
    // Left, Middle. From Right, the left button therefore leads to Middle, not Left. Only the move
    // out to the left runs at 10.
    for (const Step& s : {Step{"right", Cover::Right, 20.0f}, Step{"left", Cover::Middle, 20.0f},
                          Step{"left", Cover::Left, 10.0f}, Step{"right", Cover::Middle, 20.0f}}) {
        if (std::string(s.button) == "left") {
            input->LeftDestination();
        } else {
            input->RightDestination();
        }
        EXPECT_EQ(input->currentCover, s.expected) << s.button;
        EXPECT_EQ(input->playerState, PlayerState::Aiming);
        EXPECT_FLOAT_EQ(agent->speed, s.speed) << s.button;
        EXPECT_TRUE(input->nextPath);
        EXPECT_TRUE(LeanButtons(false)) << "hidden while moving out: " << s.button;
        // In the second step the player is heading for Middle, where a right press would otherwise
        // lead to Right, so this catches a request accepted too early.
        input->RightDestination();  // ignored while moving
        EXPECT_EQ(input->currentCover, s.expected);
        ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0);
        EXPECT_TRUE(LeanButtons(true)) << "shown again in cover: " << s.button;
    }
    // The log is not cleared first, so four also means that neither the arrival nor the ignored
    // presses played this sound.
    EXPECT_EQ(CountPlayed("sound5"), 4u) << "the Cover sound for each lean";
    points[0]->leftCover.isAvailable = false;
    input->LeftDestination();
    EXPECT_EQ(input->playerState, PlayerState::Cover) << "left unavailable: nothing";
}

TEST_F(CoverMovementTest, LeavingStandingCrouchedOrJumping) {
    struct Case {
        bool crouched;
        bool jump;
        double toIdle;     // seconds from the request to the run's start
        size_t jumpSounds;
    };
    // The delays add up: standing up takes 0.3 s and the jump 0.9 s, so a crouched jump takes 1.2
    // s.
    for (const Case& c : {Case{false, false, 0.0, 0}, Case{true, false, 0.3, 0},
                          Case{true, true, 1.2, 1}, Case{false, true, 0.9, 1}}) {
        SCOPED_TRACE(std::string(c.crouched ? "crouched" : "standing") + (c.jump ? " jump" : ""));
        // After a case the player is already bound for point 1, so index, state and position are
        // all put back before arriving again.
        if (input->currentPoint != 0 || !InCover()) {
            // Each case starts afresh at the first point.
            input->currentPoint = 0;
            input->playerState = PlayerState::Idle;
            agent->Warp({0.0f, 0.0f, 0.0f});
        }
        ArriveAtFirstPoint();
        // Arriving leaves the player crouched, so only the standing cases need the toggle.
        if (!c.crouched) {
            input->crouchHold = true;  // one press of the toggle stands up
            driver.StepFrames(1, kFrame);
            input->crouchHold = false;
            driver.StepFrames(1, kFrame);
            ASSERT_FALSE(Crouched());
        }
        points[0]->mainCover.isJump = c.jump;
        audio->ClearPlayLog();
        input->NextDestination();
        EXPECT_EQ(input->currentPoint, 1);
        EXPECT_EQ(CountPlayed("sound6"), 1u) << "the Next sound";
        // With neither a crouch nor a jump to wait for, the state is Idle as soon as
        // NextDestination() returns, and the time is 0 without stepping a frame.
        double t = input->playerState == PlayerState::Idle
                       ? 0.0
                       : RunUntil([&] { return input->playerState == PlayerState::Idle; });
        EXPECT_NEAR(t, c.toIdle, 0.021);
        EXPECT_EQ(CountPlayed("sound9"), c.jumpSounds) << "the Jump sound";
        EXPECT_TRUE(input->forwardHold);
        points[0]->mainCover.isJump = true;
    }
}

TEST_F(CoverMovementTest, RouteEndsWithVictoryAndTheCompletionRequest) {
    ArriveAtFirstPoint();
    // Visits the remaining indices, 1 and 2; the request after the loop is the one that runs past
    // the last point.
    for (int i = 1; i < 3; ++i) {
        input->NextDestination();
        ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0) << "point " << i;
        EXPECT_EQ(input->currentPoint, i);
    }
    audio->ClearPlayLog();
    input->NextDestination();
    EXPECT_EQ(CountPlayed("sound6"), 0u) << "no Next sound at the end";
    // Checked before any frame is stepped, while the trigger is still set.
    EXPECT_TRUE(animator->IsTriggerSet("Victory"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(3), 1.0f);
    EXPECT_FALSE(input->nextPath);
    EXPECT_EQ(CountPlayed("sound11"), 1u) << "the completion sound";
    // 1.98 s and then 0.04 s more bracket a 2 s delay, with one frame to spare on each side.
    driver.RunSeconds(1.98, kFrame);
    EXPECT_FALSE(ScreenOpen(gc->uiController->missionCompleted)) << "not before its delay";
    driver.RunSeconds(0.04, kFrame);
    EXPECT_TRUE(ScreenOpen(gc->uiController->missionCompleted));
    EXPECT_EQ(CountPlayed("sound11"), 1u) << "requested once";
}

}  // namespace
}  // namespace fc::test

namespace fc::test {
namespace {

TEST_F(CoverMovementTest, PointJoiningAfterTheRouteEndedIsLoggedAndNotVisited) {
    ArriveAtFirstPoint();
    // Only one more point than the player will visit: leave the route early.
    input->coverPoints.resize(1);
    input->NextDestination();  // past the end: victory and completion
    // The index now equals the list's size of 1, which is how the end of the route shows. A second
    // entry would give index 1 a point again, yet the player must stay put.
    EXPECT_EQ(input->currentPoint, 1);
    LogCapture log;
    world.BeginBuild(world.Scenes().ActiveScene());
    CoverPoint& late = world.CreateObject("LatePoint").AddComponent<CoverPoint>();
    late.prorityIndex = 1.0f;
    world.EndBuild();
    driver.RunSeconds(0.2, kFrame);
    EXPECT_TRUE(log.HasLine("Cover point 'LatePoint' joined after the route had ended"));
    EXPECT_EQ(input->playerState, PlayerState::Cover) << "the player stays where the route ended";
}

TEST_F(CoverMovementTest, RouteStartedWithoutPointsWaitsAndLogsOnce) {
    input->coverPoints.clear();
    LogCapture log;
    input->StartPath();
    // Half a second is 25 frames with the point still absent, so a message logged per frame would
    // show up in the count below.
    driver.RunSeconds(0.5, kFrame);
    EXPECT_EQ(input->playerState, PlayerState::Idle);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("no cover point 0"));
    // StartPath() is not called again: the request made above stays pending and picks up the point
    // once it is in the list.
    input->coverPoints.emplace_back(points[0]);  // a point joins late
    ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0) << "the waiting route starts";
}

}  // namespace
}  // namespace fc::test
