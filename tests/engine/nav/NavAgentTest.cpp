// Agents on the test level: reaching a destination, partial and invalid
// paths, stopping, disabling, warping and polygons blocked underfoot.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"

namespace fc::test {
namespace {

// Agents are placed on a shared test level, given destinations, and stepped until a condition
// holds or a frame limit runs out. A request is first pending and then answered as complete,
// partial or invalid; an invalid answer still counts as having a path, so the tests check the
// status as well. The position is read from the object's transform, which the agent moves as
// frames run. A second fixture further down fills a larger level with thirty agents to put load on
// the planner.
class NavAgentTest : public NavWorld {
protected:
    NavAgentTest() { MakeLevel(); }
    bool Answered(const NavAgent& a) const { return a.HasPath(); }
};

TEST_F(NavAgentTest, ReachesADestinationRoundAWallAndStopsWithinItsStoppingDistance) {
    NavAgent& agent = MakeAgent(Vec3(-3, 0, 0));
    agent.stoppingDistance = 0.5f;
    const Vec3 goal(3, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    // Infinity keeps a waiting agent from passing a check such as "less than the stopping
    // distance" before its path is known.
    EXPECT_TRUE(std::isinf(agent.RemainingDistance())) << "unknown while pending";

    // The tests take a result above zero from RunUntil as the condition being met within the given
    // number of frames.
    ASSERT_GT(RunUntil([&] { return Answered(agent); }, 5), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // The wall spans z = -6..6: the way round is much longer than the 6 m straight line.
    float start = agent.RemainingDistance();
    // Round the wall's end at z = 6 there are two legs of sqrt(3² + 6²) = 6.7 m, about 13.4 m in
    // all. The upper bound leaves room for the clearance kept from the wall.
    EXPECT_GT(start, 12.0f);
    EXPECT_LT(start, 18.0f);

    int frames = RunUntil([&] { return agent.RemainingDistance() < agent.stoppingDistance; }, 600);
    ASSERT_GT(frames, 0) << "still " << agent.RemainingDistance() << " m to go";
    // Speed 3.5 m/s over about 13 m.
    EXPECT_GT(frames, 180);
    // The loop above ends as soon as the agent is within its stopping distance, when it may still
    // be moving. One more second lets it brake.
    driver.StepFrames(60, kFrame);
    const Vec3 end = agent.GetTransform().Position();
    EXPECT_LT(Flat(end, goal), 1.0f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.05f) << "it brakes and holds near the goal";
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // Arriving does not clear the path; callers tell arrival by the remaining distance.
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentTest, MovesAtItsSpeedAndTurnsTowardItsVelocity) {
    NavAgent& agent = MakeAgent(Vec3(-15, 0, -15));
    agent.speed = 2.0f;
    agent.angularSpeed = 90.0f;
    agent.GetTransform().SetRotation(IdentityRotation());  // facing +z
    ASSERT_TRUE(agent.SetDestination(Vec3(15, 0, -15)));   // due +x
    driver.StepFrames(6, kFrame);
    // 0.1 s at most 90 deg/s: the turn has only begun.
    float yaw = agent.GetTransform().EulerAnglesWorld().y;
    // Six frames at 90 deg/s allow 9 degrees of turn. The upper limit adds half a degree of slack,
    // and the lower one shows that the turn has started.
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 9.5f);
    // Two seconds are enough for the quarter turn, which needs one second at this rate, and for
    // reaching full speed.
    driver.StepFrames(120, kFrame);
    EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);
    EXPECT_NEAR(glm::length(agent.DesiredVelocity()), 2.0f, 0.05f);
    // A dot product of 0.99 allows about 8 degrees between the facing and +x.
    EXPECT_GT(glm::dot(agent.GetTransform().Forward(), kRight), 0.99f);
}

TEST_F(NavAgentTest, ADestinationInsideAClosedRoomGivesAPartialPathToItsWall) {
    NavAgent& agent = MakeAgent(Vec3(12, 0, 4));
    ASSERT_TRUE(agent.SetDestination(kRoomCenter));
    ASSERT_GT(RunUntil([&] { return Answered(agent); }, 30), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    const Vec3 end = agent.PathEnd();
    EXPECT_GT(Flat(end, kRoomCenter), 2.0f) << "the path ends outside the room";
    EXPECT_LT(Flat(end, kRoomCenter), 4.0f) << "next to it";
    // The remaining distance is measured to the end of the path, not to the requested point: it
    // falls below 0.2 m although the path ends more than 2 m from the room's centre.
    ASSERT_GT(RunUntil([&] { return agent.RemainingDistance() < 0.2f; }, 600), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentTest, DestinationsOffTheMeshArePartialWhenNearItAndInvalidWhenFar) {
    struct Case {
        Vec3 destination;
        bool accepted;
        NavPathStatus status;
    };
    // The ground ends at x = 20; the system searches 4 m round a destination.
    const Case cases[] = {
        {Vec3(-10, 1.0f, 10), true, NavPathStatus::Complete},  // a metre above the floor counts as on it
        {Vec3(22, 0, 10), true, NavPathStatus::Partial},       // beyond the edge
        {Vec3(-10, -3.0f, 10), true, NavPathStatus::Partial},  // below the floor
        {Vec3(30, 0, 10), false, NavPathStatus::Invalid},      // no mesh within 4 m
        {Vec3(-10, 10.0f, 10), false, NavPathStatus::Invalid},
    };
    NavAgent& agent = MakeAgent(Vec3(-10, 0, 5));
    // One agent takes all the cases in turn, so each request must replace the answer left by the
    // one before, including an invalid one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.destination.x << ", " << c.destination.y);
        EXPECT_EQ(agent.SetDestination(c.destination), c.accepted);
        // The result is not checked here, because the assertions below show whether an answer
        // came.
        RunUntil([&] { return Answered(agent); }, 30);
        EXPECT_TRUE(agent.HasPath());
        EXPECT_EQ(agent.PathStatus(), c.status);
        // The requested point is reported back unchanged, neither snapped to the mesh nor dropped
        // when the request is refused.
        EXPECT_EQ(agent.Destination(), c.destination);
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
        } else {
            EXPECT_LT(agent.RemainingDistance(), 30.0f);
        }
    }
    // A partial path beyond the edge ends at the edge, less the agent's radius.
    agent.SetDestination(Vec3(22, 0, 10));
    RunUntil([&] { return Answered(agent); }, 30);
    // The tolerance accepts 18.8 to 19.6, which leaves out the edge itself at x = 20.
    EXPECT_NEAR(agent.PathEnd().x, 19.2f, 0.4f);
}

TEST_F(NavAgentTest, DisablingStopsTheAgentAndEnablingPlacesItWhereItsObjectIs) {
    NavAgent& agent = MakeAgent(Vec3(-15, 0, 10));
    agent.SetDestination(Vec3(15, 0, 10));
    driver.StepFrames(60, kFrame);
    agent.SetEnabled(false);
    const Vec3 held = agent.GetTransform().Position();
    // Disabling drops the path and the velocity at once, with no frame step in between.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
    driver.StepFrames(60, kFrame);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    // A disabled agent is also taken out of the navigation system, so it does not count there.
    EXPECT_EQ(nav.AgentCount(), 0u);

    // The object is moved while the agent is off. Enabling must start from this new place, not
    // from where the agent was last simulated.
    agent.GetTransform().SetPosition(Vec3(-15, 0, -15));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath()) << "enabling starts without a path";
    driver.StepFrames(30, kFrame);
    // Had the old destination survived, half a second would have carried the agent well away from
    // here.
    EXPECT_LT(Flat(agent.GetTransform().Position(), Vec3(-15, 0, -15)), 0.01f);
    ASSERT_TRUE(agent.SetDestination(Vec3(-15, 0, -5)));
    ASSERT_GT(RunUntil([&] { return agent.RemainingDistance() < 0.3f; }, 400), 0);
}

TEST_F(NavAgentTest, TheStoppedFlagBrakesAndHoldsWhileKeepingThePath) {
    NavAgent& agent = MakeAgent(Vec3(-15, 0, 10));
    agent.SetDestination(Vec3(15, 0, 10));
    driver.StepFrames(60, kFrame);
    agent.isStopped = true;
    // 3.5 / 8 = 0.44 s is about 26 frames, so 40 leave a margin. The position taken next is then
    // one at rest.
    driver.StepFrames(40, kFrame);  // 3.5 m/s at 8 m/s^2 takes under half a second to stop
    const Vec3 held = agent.GetTransform().Position();
    driver.StepFrames(30, kFrame);
    EXPECT_LT(Flat(agent.GetTransform().Position(), held), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    agent.isStopped = false;
    driver.StepFrames(30, kFrame);
    // Speeding up again takes 0.44 s and covers about 0.77 m, so half a second is enough to pass
    // 0.5 m without a new request.
    EXPECT_GT(Flat(agent.GetTransform().Position(), held), 0.5f);
}

TEST_F(NavAgentTest, WarpMovesTheAgentAndClearsItsPath) {
    NavAgent& agent = MakeAgent(Vec3(-15, 0, 10));
    agent.SetDestination(Vec3(15, 0, 10));
    driver.StepFrames(30, kFrame);
    ASSERT_TRUE(agent.Warp(Vec3(-10, 0, -15)));
    // The warp moves the transform at once, before any frame runs.
    EXPECT_LT(Flat(agent.GetTransform().Position(), Vec3(-10, 0, -15)), 0.01f);
    EXPECT_FALSE(agent.HasPath());
    driver.StepFrames(30, kFrame);
    EXPECT_LT(Flat(agent.GetTransform().Position(), Vec3(-10, 0, -15)), 0.05f) << "no path, no move";
    ASSERT_TRUE(agent.SetDestination(Vec3(-10, 0, -10)));
    ASSERT_GT(RunUntil([&] { return agent.RemainingDistance() < 0.3f; }, 300), 0);

    // Off the mesh: the object goes there but the agent cannot plan.
    EXPECT_FALSE(agent.Warp(Vec3(100, 0, 100)));
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(100, 0, 100));
    // This destination is on the level, but the agent itself stands off the mesh, so there is no
    // place to plan from.
    EXPECT_FALSE(agent.SetDestination(Vec3(0, 0, -15)));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
}

TEST_F(NavAgentTest, AnAgentWhoseGroundIsBlockedReportsAnInvalidPathWithinFrames) {
    NavAgent& agent = MakeAgent(Vec3(-10, 0, 10));
    agent.SetDestination(Vec3(-10, 0, -10));
    ASSERT_GT(RunUntil([&] { return Answered(agent); }, 5), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // The call returns how many polygons it changed; zero would mean that the box missed the mesh
    // and the rest of the test proved nothing.
    ASSERT_GT(nav.SetAreaBlocked(agent.GetTransform().Position(), Vec3(6, 2, 6), true), 0);
    // The agent notices the blocked ground while frames run, not inside the call above, hence the
    // small allowance of ten frames.
    int frames = RunUntil([&] { return agent.PathStatus() == NavPathStatus::Invalid; }, 10);
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(agent.IsOnNavMesh());
    const Vec3 stuck = agent.GetTransform().Position();
    driver.StepFrames(10, kFrame);
    // The comparison is exact because an agent with no valid ground must not drift at all.
    EXPECT_EQ(agent.GetTransform().Position(), stuck);
    EXPECT_FALSE(agent.SetDestination(Vec3(-10, 0, -10))) << "still standing on blocked ground";

    // Freed again, a new request places the agent anew and plans.
    nav.SetAreaBlocked(stuck, Vec3(6, 2, 6), false);
    EXPECT_TRUE(agent.SetDestination(Vec3(-10, 0, -10)));
    ASSERT_GT(RunUntil([&] { return Answered(agent); }, 5), 0);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgentTest, APathRoundBlockedPolygonsAvoidsThem) {
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    // A destination inside a blocked patch snaps to the patch's rim: partial.
    // Whole polygons are blocked, so the rim may be far off.
    nav.destinationSearchExtents = Vec3(40, 4, 40);
    nav.SetAreaBlocked(Vec3(10, 0, -10), Vec3(3, 2, 3), true);
    ASSERT_TRUE(agent.SetDestination(Vec3(10, 0, -10)));
    ASSERT_GT(RunUntil([&] { return Answered(agent); }, 30), 0);
    // The search must reach an open polygon: if none were found, the request would be refused as
    // invalid instead of giving a partial path.
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    EXPECT_GT(Flat(agent.PathEnd(), Vec3(10, 0, -10)), 2.0f);
}

TEST_F(NavAgentTest, AgentsAreReplacedWhenTheMeshChanges) {
    NavAgent& agent = MakeAgent(Vec3(-15, 0, 10));
    agent.SetDestination(Vec3(-15, 0, -10));
    driver.StepFrames(2, kFrame);
    NavMeshSurface& surface = *world.FindObject("Level")->GetComponent<NavMeshSurface>();
    surface.SetEnabled(false);
    // Losing the mesh turns the path invalid at once but does not clear it. The agent keeps its
    // destination, which is what lets it ask again below.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid) << "no mesh, no path";
    surface.SetEnabled(true);
    // The new request is made while the surface is being enabled, without a frame step or another
    // SetDestination.
    EXPECT_TRUE(agent.PathPending()) << "the destination is asked again on the new mesh";
    ASSERT_GT(RunUntil([&] { return agent.RemainingDistance() < 0.3f; }, 600), 0);
}

TEST_F(NavAgentTest, ACrowdOfAgentsAllReachTheirGoals) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        NavAgent& a = MakeAgent(Vec3(-15.0f + 1.5f * static_cast<float>(i), 0, -15));
        a.stoppingDistance = 0.6f;
        // Starts run from x = -15 up to -4.5 and goals from 15 down to 4.5, so the order along x
        // is reversed and the agents must pass one another.
        a.SetDestination(Vec3(15.0f - 1.5f * static_cast<float>(i), 0, -12));  // paths cross
        agents.push_back(&a);
    }
    auto allThere = [&] {
        for (NavAgent* a : agents) {
            // Pending and invalid paths report infinity, so an agent without a usable path counts
            // as not there yet. The limit of 1 m is wider than the stopping distance of 0.6 m,
            // which leaves room for crowding at the goals.
            if (!(a->RemainingDistance() < 1.0f)) return false;
        }
        return true;
    };
    // The longest trip is about 30 m, or some 9 s at 3.5 m/s. 900 frames give 15 s, which allows
    // for detours round other agents.
    ASSERT_GT(RunUntil(allThere, 900), 0);
}

// The agents stand in five rows of six, 1.5 m apart, from (-47, -47) to (-39.5, -41). Both tests
// send them to the opposite corner, so the paths are long and all requests arrive together.
class NavQueueTest : public NavWorld {
protected:
    NavQueueTest() {
        MakeLevel(AddYard);
        for (int i = 0; i < 30; ++i) {
            agents.push_back(&MakeAgent(Vec3(-47.0f + 1.5f * static_cast<float>(i % 6), 0,
                                             -47.0f + 1.5f * static_cast<float>(i / 6))));
        }
    }
    int Count(NavPathStatus status) const {
        int n = 0;
        // HasPath is asked first so that an agent still pending is left out of the count for any
        // status.
        for (NavAgent* a : agents) n += a->HasPath() && a->PathStatus() == status ? 1 : 0;
        return n;
    }
    std::vector<NavAgent*> agents;
};

TEST_F(NavQueueTest, LongRequestsQueueUpAndAreAllAnswered) {
    for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination(Vec3(47, 0, 47)));
    driver.StepFrames(2, kFrame);
    // After two frames fewer than ten of the thirty may be answered as complete.
    EXPECT_GT(30 - Count(NavPathStatus::Complete), 20) << "planning is shared out over frames";
    // The timeout serves as the frame limit, since a request still pending beyond it would turn
    // invalid and the count could not reach thirty.
    ASSERT_GT(RunUntil([&] { return Count(NavPathStatus::Complete) == 30; }, nav.pathTimeoutFrames), 0);
    // From (-47, -47) to (47, 47) the straight line is 94 times the square root of 2, about 132.9
    // m.
    EXPECT_GT(agents[0]->RemainingDistance(), 133.0f) << "longer than the straight diagonal";
}

TEST_F(NavQueueTest, ARequestPendingPastTheTimeoutCountsAsInvalid) {
    nav.pathTimeoutFrames = 3;
    for (NavAgent* a : agents) a->SetDestination(Vec3(47, 0, 47));
    // One frame more than the timeout, so that each request has either been served or has expired.
    driver.StepFrames(4, kFrame);
    int pending = 0;
    for (NavAgent* a : agents) pending += a->PathPending() ? 1 : 0;
    EXPECT_EQ(pending, 0);
    EXPECT_GT(Count(NavPathStatus::Invalid), 10);
    // Requests served before the timeout keep their paths; only those still waiting become
    // invalid.
    EXPECT_GT(Count(NavPathStatus::Complete), 0);
    // A timed-out agent may ask again and be served.
    nav.pathTimeoutFrames = 180;
    for (NavAgent* a : agents) {
        // Only the timed-out agents ask again. The others keep their answers, so the count below
        // can reach thirty.
        if (a->PathStatus() == NavPathStatus::Invalid) a->SetDestination(Vec3(47, 0, 47));
    }
    ASSERT_GT(RunUntil([&] { return Count(NavPathStatus::Complete) == 30; }, 180), 0);
}

}  // namespace
}  // namespace fc::test
