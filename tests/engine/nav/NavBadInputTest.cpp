// Bad input to the navigation module: each gives its documented result, an
// error line where a designer needs one, and no crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestWorld.h"
#include "engine/nav/NavMesh.h"

namespace fc::test {
namespace {

// The tests feed the navigation components and the mesh builder values or setups they cannot use,
// then check the return value, the logged error and that nothing moved that should not. A log
// capture must exist before the bad call, because it is what the error checks read. Refused input
// leaves earlier state in place, while numeric agent fields out of range are limited instead of
// refused. Several tests follow the bad input with valid use, to show that the system still works.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Unlike the agent tests, this fixture builds no level of its own, because some cases need an
// empty, odd or missing one.
class NavBadInput : public NavWorld {};

TEST_F(NavBadInput, NonFiniteDestinationsAndWarpsAreRefusedAndChangeNothing) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    ASSERT_TRUE(agent.SetDestination(Vec3(-10, 0, 10)));
    driver.StepFrames(30, kFrame);
    const Vec3 before = agent.GetTransform().Position();
    // Each point has one bad component on a different axis, so a check that looks at only some
    // axes or only at NaN would fail.
    for (Vec3 bad : {Vec3(kNaN, 0, 0), Vec3(0, kInf, 0), Vec3(0, 0, -kInf)}) {
        // A new capture for each point keeps an error logged for an earlier one from satisfying
        // these checks.
        LogCapture log;
        EXPECT_FALSE(agent.SetDestination(bad));
        EXPECT_TRUE(log.HasErrorContaining("not a finite point"));
        EXPECT_FALSE(agent.Warp(bad));
        EXPECT_TRUE(log.HasErrorContaining("non-finite"));
    }
    // A non-finite point is dropped entirely and the old destination stays. This differs from a
    // finite point too far from the mesh, which is stored and reported as invalid.
    EXPECT_EQ(agent.Destination(), Vec3(-10, 0, 10));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.GetTransform().Position(), before);
    driver.StepFrames(30, kFrame);
    // Half a second at the default speed covers about 1.75 m, so more than 1 m shows that the
    // agent never stopped for the refused calls.
    EXPECT_GT(agent.GetTransform().Position().z, before.z + 1.0f) << "still on its way";
}

TEST_F(NavBadInput, AnEmptyLevelLogsWhyAndLeavesAgentsWithInvalidPaths) {
    // The capture comes before the level because the error is logged while the level is being
    // made.
    LogCapture log;
    GameObject& level = MakeLevel([](NavGeometry&) {});
    EXPECT_TRUE(log.HasErrorContaining("no static geometry"));
    EXPECT_FALSE(level.GetComponent<NavMeshSurface>()->HasMesh());
    EXPECT_FALSE(nav.HasNavMesh());

    NavAgent& agent = MakeAgent(Vec3(1, 0, 1));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(5, 0, 5)));
    // With no mesh the request is answered at once as invalid, so callers waiting for an answer do
    // not wait for ever.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    Vec3 onMesh;
    EXPECT_FALSE(nav.SamplePosition(Vec3(0.0f), Vec3(1.0f), onMesh));
    // With no mesh there are no polygons to change, so the count is zero.
    EXPECT_EQ(nav.SetAreaBlocked(Vec3(0.0f), Vec3(1.0f), true), 0);
    driver.StepFrames(10, kFrame);
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(1, 0, 1));
}

TEST_F(NavBadInput, ALevelWithNothingWalkableLogsWhy) {
    LogCapture log;
    // The three points all have x = 0, so the triangle stands upright. There is geometry to build
    // from, but no surface to stand on.
    MakeLevel([](NavGeometry& g) { g.AddTriangle(Vec3(0, 0, 0), Vec3(0, 10, 0), Vec3(0, 0, 10)); });
    EXPECT_TRUE(log.HasErrorContaining("no walkable surface"));
    EXPECT_FALSE(nav.HasNavMesh());
}

// Geometry whose grid could not be allocated: huge, far apart or tall. Each
// is refused with one error line before the build allocates anything, and the
// next level builds as usual.
TEST_F(NavBadInput, AGridTooLargeToAllocateIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(NavGeometry&)> shape;
        // Text that the error must contain. When it is empty, the level is expected to build
        // without errors.
        const char* reason;
    };
    auto floor = [](Vec3 at, float side) {
        // The values are captured by copy, because the parameters are gone by the time the level
        // calls the returned function.
        return [=](NavGeometry& g) { g.AddQuad(at, Vec2(side, side)); };
    };
    auto twoFloors = [](float apart) {
        return [=](NavGeometry& g) {
            g.AddQuad(Vec3(-apart / 2, 0, 0), Vec2(10, 10));
            g.AddQuad(Vec3(apart / 2, 0, 0), Vec2(10, 10));
        };
    };
    auto tower = [](float height) {
        return [=](NavGeometry& g) {
            // The floor is small, so the width passes and only the height of the triangle below
            // can cause the refusal.
            g.AddQuad(Vec3(0.0f), Vec2(10, 10));
            g.AddTriangle(Vec3(0, 0, 0), Vec3(1, height, 0), Vec3(0, height, 1));
        };
    };
    const Case cases[] = {
        {"a floor 1e9 m wide", floor(Vec3(0.0f), 1e9f), "too large"},
        {"a floor 1e30 m wide", floor(Vec3(0.0f), 1e30f), "too large"},
        {"a floor just over 4096 cells wide", floor(Vec3(0.0f), 1640.0f), "too large"},
        {"two floors 1e9 m apart", twoFloors(1e9f), "too large"},
        {"two floors whose distance overflows a float", twoFloors(3e38f), "too large"},
        {"a small floor far from the origin builds", floor(Vec3(1e6f, 0, 1e6f), 10.0f), ""},
        {"a spire 1e9 m tall", tower(1e9f), "too tall"},
        {"a spire just over 8191 cells tall", tower(1640.0f), "too tall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        GameObject& level = MakeLevel(c.shape);
        size_t errors = 0;
        // Errors are counted, not just searched for, so a refusal that logs a second line also
        // fails.
        for (const LogEntry& e : log.Entries()) errors += e.isError ? 1 : 0;
        const bool refused = !std::string(c.reason).empty();
        EXPECT_EQ(errors, refused ? 1u : 0u);
        EXPECT_EQ(level.GetComponent<NavMeshSurface>()->HasMesh(), !refused);
        if (refused) {
            EXPECT_TRUE(log.HasErrorContaining(c.reason));
            EXPECT_TRUE(log.HasErrorContaining("; no navigation mesh"));
            EXPECT_FALSE(nav.HasNavMesh());
        }
        // The level is destroyed and a frame run before the next one is made, so that the cases do
        // not mix.
        world.Destroy(level);
        driver.StepFrames(1, kFrame);
    }
    GameObject& good = MakeLevel();
    EXPECT_TRUE(good.GetComponent<NavMeshSurface>()->HasMesh());
}

// This calls the builder directly, without a world. It takes vertices, triangle indices and
// settings, and on refusal returns null with the reason in the error string.
TEST(NavMeshGrid, TheRefusalGivesTheCellCountsItWouldHaveNeeded) {
    std::string error;
    // Both x and z run from -820 to 820. These 1640 m come to 4102 cells a side, six over the
    // limit.
    const std::vector<Vec3> wide{{-820, 0, -820}, {-820, 0, 820}, {820, 0, 820}};
    EXPECT_EQ(NavMesh::Build(wide, {0, 1, 2}, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("too large for one mesh at this cellSize (4102 x 4102 cells, at most "
                         "4096 x 4096)"),
              std::string::npos)
        << error;
    // Indices 0, 1, 2 make a small floor and 0, 1, 3 an upright triangle 1640 m high. The ground
    // size stays at 10 m, so the height check is the one reached: 8209 cells against 8191.
    const std::vector<Vec3> tall{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 1640, 0}};
    EXPECT_EQ(NavMesh::Build(tall, {0, 1, 2, 0, 1, 3}, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("too tall for one mesh at this cellHeight (8209 cells, at most 8191)"),
              std::string::npos)
        << error;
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
    // A second world is used because the fixture's own has a navigation system.
    World bare;
    LogCapture log;
    GameObject& level = bare.CreateObject("Level");
    level.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f), Vec2(10, 10));
    level.AddComponent<NavMeshSurface>();
    EXPECT_TRUE(log.HasErrorContaining("no NavigationSystem"));
    NavAgent& agent = bare.CreateObject("Agent").AddComponent<NavAgent>();
    // Clearing the log makes sure that the next check reads the error from SetDestination and not
    // one logged while the components were added.
    log.Clear();
    EXPECT_FALSE(agent.SetDestination(Vec3(1, 0, 1)));
    EXPECT_TRUE(log.HasErrorContaining("not enabled and active"));
    // The request was refused before being taken up, so there is no answer at all, unlike an
    // enabled agent off the mesh, which reports an invalid path.
    EXPECT_FALSE(agent.HasPath());
    // These frames have no assertions; they show that components without a system can be stepped.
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
    // The return value tells whether the agent was placed on the mesh, not whether the object
    // moved: it is false here although the position changes.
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
    // A NaN or negative speed and a NaN acceleration count as zero, so those agents stay where
    // they are. The last case has good values and must move.
    const Case cases[] = {
        {kNaN, 8.0f, false}, {-3.0f, 8.0f, false}, {3.0f, kNaN, false}, {3.0f, 8.0f, true}};
    float x = -15.0f;
    for (const Case& c : cases) {
        NavAgent& agent = MakeAgent(Vec3(x, 0, -15));
        agent.speed = c.speed;
        agent.acceleration = c.acceleration;
        // These bad values go to all the cases, including the moving one, so none of them may hold
        // an agent still or spread NaN into its position.
        agent.radius = kNaN;
        agent.height = -1.0f;
        agent.stoppingDistance = kNaN;
        agent.angularSpeed = kNaN;
        ASSERT_TRUE(agent.SetDestination(Vec3(x, 0, -5)));
        driver.StepFrames(60, kFrame);
        // The start is z = -15. At 3 m/s with 8 m/s² the good agent covers about 2.4 m in a
        // second, well past the 1 m threshold.
        EXPECT_EQ(agent.GetTransform().Position().z > -14.0f, c.moves)
            << c.speed << " " << c.acceleration;
        EXPECT_TRUE(std::isfinite(agent.GetTransform().Position().z));
        // Earlier agents stay in the world, so each new one starts 3 m further along to have a
        // free lane.
        x += 3.0f;
    }
}

TEST_F(NavBadInput, NonFiniteStepsCountAsZero) {
    MakeLevel();
    NavAgent& agent = MakeAgent(Vec3(-10, 0, -10));
    agent.SetDestination(Vec3(-10, 0, 10));
    // The agent is under way first; otherwise a step that wrongly counted as time might move
    // nothing and go unnoticed.
    driver.StepFrames(2, kFrame);
    const Vec3 before = agent.GetTransform().Position();
    // The system is stepped directly to pass times the driver is not asked for here. A negative
    // step counts as zero as well, so the position must be exactly the same afterwards.
    nav.Step(kNaN);
    nav.Step(-1.0f);
    nav.Step(kInf);
    EXPECT_EQ(agent.GetTransform().Position(), before);
}

}  // namespace
}  // namespace fc::test
