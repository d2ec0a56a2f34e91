// Bad input to the navigation module: each gives its documented result, an
// error line where a designer needs one, and no crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestWorld.h"

namespace fc::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NavBadInput : public NavWorld {};

TEST_F(NavBadInput, NonFiniteDestinationsAndWarpsAreRefusedAndChangeNothing) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    ASSERT_TRUE(agent.SetDestination(Vec3(-10, 0, 10)));
    driver.StepFrames(30, kFrame);
    const Vec3 before = agent.GetTransform().Position();
    for (Vec3 bad : {Vec3(kNaN, 0, 0), Vec3(0, kInf, 0), Vec3(0, 0, -kInf)}) {
        LogCapture log;
        EXPECT_FALSE(agent.SetDestination(bad));
        EXPECT_TRUE(log.HasErrorContaining("not a finite point"));
        EXPECT_FALSE(agent.Warp(bad));
        EXPECT_TRUE(log.HasErrorContaining("non-finite"));
    }
    EXPECT_EQ(agent.Destination(), Vec3(-10, 0, 10));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.GetTransform().Position(), before);
    driver.StepFrames(30, kFrame);
    EXPECT_GT(agent.GetTransform().Position().z, before.z + 1.0f) << "still on its way";
}

TEST_F(NavBadInput, AnEmptyLevelLogsWhyAndLeavesAgentsWithInvalidPaths) {
    LogCapture log;
    GameObject& level = MakeLevel([](NavGeometry&) {});
    EXPECT_TRUE(log.HasErrorContaining("no static geometry"));
    EXPECT_FALSE(level.GetComponent<NavMeshSurface>()->HasMesh());
    EXPECT_FALSE(nav.HasNavMesh());

    NavAgent& agent = MakeAgent(Vec3(1, 0, 1));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(5, 0, 5)));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    Vec3 onMesh;
    EXPECT_FALSE(nav.SamplePosition(Vec3(0.0f), Vec3(1.0f), onMesh));
    EXPECT_EQ(nav.SetAreaBlocked(Vec3(0.0f), Vec3(1.0f), true), 0);
    driver.StepFrames(10, kFrame);
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(1, 0, 1));
}

TEST_F(NavBadInput, ALevelWithNothingWalkableLogsWhy) {
    LogCapture log;
    MakeLevel([](NavGeometry& g) { g.AddTriangle(Vec3(0, 0, 0), Vec3(0, 10, 0), Vec3(0, 0, 10)); });
    EXPECT_TRUE(log.HasErrorContaining("no walkable surface"));
    EXPECT_FALSE(nav.HasNavMesh());
}

TEST_F(NavBadInput, AnAgentOffTheMeshReportsInvalidAndStaysPut) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(100, 0, 100));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(0, 0, -10)));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    driver.StepFrames(10, kFrame);
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(100, 0, 100));
}

TEST_F(NavBadInput, WithoutANavigationSystemComponentsSayWhyAndDoNothing) {
    World bare;
    LogCapture log;
    GameObject& level = bare.CreateObject("Level");
    level.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f), Vec2(10, 10));
    level.AddComponent<NavMeshSurface>();
    EXPECT_TRUE(log.HasErrorContaining("no NavigationSystem"));
    NavAgent& agent = bare.CreateObject("Agent").AddComponent<NavAgent>();
    log.Clear();
    EXPECT_FALSE(agent.SetDestination(Vec3(1, 0, 1)));
    EXPECT_TRUE(log.HasErrorContaining("not enabled and active"));
    EXPECT_FALSE(agent.HasPath());
    HeadlessDriver(bare).StepFrames(3, kFrame);
}

TEST_F(NavBadInput, SetDestinationOnADisabledAgentIsRefused) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    agent.SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination(Vec3(-10, 0, 10)));
    EXPECT_TRUE(log.HasErrorContaining("not enabled and active"));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.Warp(Vec3(-5, 0, -5))) << "a disabled agent's object only moves";
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(-5, 0, -5));
}

TEST_F(NavBadInput, FieldsOutsideTheirLimitsCountAsTheNearestLimit) {
    MakeLevel();
    struct Case {
        float speed;
        float acceleration;
        bool moves;
    };
    const Case cases[] = {{kNaN, 8.0f, false}, {-3.0f, 8.0f, false}, {3.0f, kNaN, false}, {3.0f, 8.0f, true}};
    float x = -15.0f;
    for (const Case& c : cases) {
        NavAgent& agent = MakeAgent(Vec3(x, 0, -15));
        agent.speed = c.speed;
        agent.acceleration = c.acceleration;
        agent.radius = kNaN;
        agent.height = -1.0f;
        agent.stoppingDistance = kNaN;
        agent.angularSpeed = kNaN;
        ASSERT_TRUE(agent.SetDestination(Vec3(x, 0, -5)));
        driver.StepFrames(60, kFrame);
        EXPECT_EQ(agent.GetTransform().Position().z > -14.0f, c.moves) << c.speed << " " << c.acceleration;
        EXPECT_TRUE(std::isfinite(agent.GetTransform().Position().z));
        x += 3.0f;
    }
}

TEST_F(NavBadInput, NonFiniteStepsCountAsZero) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    agent.SetDestination(Vec3(-10, 0, 10));
    driver.StepFrames(2, kFrame);
    const Vec3 before = agent.GetTransform().Position();
    nav.Step(kNaN);
    nav.Step(-1.0f);
    nav.Step(kInf);
    EXPECT_EQ(agent.GetTransform().Position(), before);
}

}  // namespace
}  // namespace fc::test
