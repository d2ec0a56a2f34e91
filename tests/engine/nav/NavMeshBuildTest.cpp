// Building navigation meshes from level geometry: which triangles count as
// walkable, which sources are collected, and when a surface builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestWorld.h"
#include "engine/nav/NavMesh.h"

namespace fc::test {
namespace {

// Builds meshes two ways: straight from hand-made vertex and index lists, and from scene objects
// whose surface component builds by itself. The direct tests pass through this helper, which adds
// default settings, and read success as a non-null mesh or failure as null plus a message in
// `error`. The scene tests create objects in a fresh world, then look at the collected triangles
// or ask the navigation system where a point lands on its mesh. In those, the order of activating,
// disabling and adding geometry is what is being tested.
std::unique_ptr<NavMesh> BuildTriangles(const std::vector<Vec3>& v, const std::vector<int32_t>& i,
                                        std::string& error, NavMeshSettings s = {}) {
    return NavMesh::Build(v, i, s, error);
}

// A 10 x 10 m plane tilted by `degrees` about the x axis.
std::vector<Vec3> Slope(float degrees) {
    float r = glm::radians(degrees);
    // Half of the tilted edge, of length 5 at any angle because sin² + cos² = 1. At 40 degrees it
    // is about (0, 3.21, 3.83), so the plane stays 10 m long instead of stretching as it tilts.
    Vec3 up(0.0f, 5.0f * std::sin(r), 5.0f * std::cos(r));
    return {Vec3(-5, 0, 0) - up, Vec3(-5, 0, 0) + up, Vec3(5, 0, 0) + up, Vec3(5, 0, 0) - up};
}

TEST(NavMeshBuild, WalkabilityFollowsSlopeWhicheverWayTrianglesWind) {
    struct Case {
        float degrees;
        std::vector<int32_t> indices;
        bool walkable;
    };
    // Swapping the last two indices of each triangle turns its normal over: on the flat plane
    // `wound` faces up and `reversed` faces down. Both must give the same answer.
    const std::vector<int32_t> wound{0, 1, 2, 0, 2, 3}, reversed{0, 2, 1, 0, 3, 2};
    // The default slope limit has to lie between 40 and 50 degrees for these rows to hold.
    const Case cases[] = {{0, wound, true},     {0, reversed, true}, {40, wound, true},
                          {40, reversed, true}, {50, wound, false},  {50, reversed, false}};
    for (const Case& c : cases) {
        std::string error;
        auto mesh = BuildTriangles(Slope(c.degrees), c.indices, error);
        EXPECT_EQ(mesh != nullptr, c.walkable) << c.degrees << " degrees: " << error;
        if (!c.walkable) {
            EXPECT_NE(error.find("no walkable surface"), std::string::npos) << error;
        }
    }
}

TEST(NavMeshBuild, BadTrianglesAreSkippedAndCounted) {
    std::vector<Vec3> v = Slope(0);
    // This becomes vertex 4, the last valid index, so it is refused for its value and not for its
    // position in the list.
    v.push_back(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    // Five triangles: two good ones forming the plane, then one using the NaN vertex 4, one with
    // index 99 past the end and one with index -1, hence three skipped.
    std::vector<int32_t> i{0, 1, 2, 0, 2, 3, 0, 1, 4, 0, 1, 99, -1, 0, 1};
    std::string error;
    auto mesh = BuildTriangles(v, i, error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->SkippedTriangles(), 3);
    EXPECT_GT(mesh->PolygonCount(), 0);

    // With no good triangle left the build fails, and the NaN vertex is reported under the same
    // "bad index" message.
    std::vector<int32_t> onlyBad{0, 1, 4};
    EXPECT_EQ(BuildTriangles(v, onlyBad, error), nullptr);
    EXPECT_NE(error.find("bad index"), std::string::npos) << error;
}

TEST(NavMeshBuild, SettingsOutsideTheirLimitsAreRefusedByName) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Lambdas without captures convert to plain function pointers, which lets each row name
        // the one field it changes.
        void (*apply)(NavMeshSettings&, float);
        float value;
        const char* name;
    };
    const Case cases[] = {
        {[](NavMeshSettings& s, float x) { s.cellSize = x; }, 0.0f, "cellSize"},
        {[](NavMeshSettings& s, float x) { s.cellHeight = x; }, -1.0f, "cellHeight"},
        {[](NavMeshSettings& s, float x) { s.agentHeight = x; }, nan, "agentHeight"},
        {[](NavMeshSettings& s, float x) { s.agentRadius = x; }, -0.5f, "agentRadius"},
        {[](NavMeshSettings& s, float x) { s.agentMaxSlope = x; }, 95.0f, "agentMaxSlope"},
        {[](NavMeshSettings& s, float x) { s.agentMaxClimb = x; }, nan, "agentMaxClimb"},
        // Values whose cell counts (value / cell size) would overflow an int.
        {[](NavMeshSettings& s, float x) { s.cellSize = x; }, 1e-30f, "cellSize"},
        {[](NavMeshSettings& s, float x) { s.cellHeight = x; }, 1e-9f, "cellHeight"},
        {[](NavMeshSettings& s, float x) { s.agentHeight = x; }, 1e30f, "agentHeight"},
        {[](NavMeshSettings& s, float x) { s.agentRadius = x; }, 1e9f, "agentRadius"},
        {[](NavMeshSettings& s, float x) { s.agentMaxClimb = x; }, 1e20f, "agentMaxClimb"},
        {[](NavMeshSettings& s, float x) { s.minRegionArea = x; }, 1e30f, "minRegionArea"},
    };
    for (const Case& c : cases) {
        // Fresh defaults for every row, so the value under test is the only one that differs.
        NavMeshSettings s;
        c.apply(s, c.value);
        std::string error;
        EXPECT_EQ(BuildTriangles(Slope(0), {0, 1, 2, 0, 2, 3}, error, s), nullptr) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

TEST(NavMeshBuild, TooLargeALevelForOneMeshIsRefused) {
    std::string error;
    // A single flat triangle spanning 2000 x 2000 m: its slope is fine, so only its extent can
    // cause the refusal.
    std::vector<Vec3> v{{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}};
    EXPECT_EQ(BuildTriangles(v, {0, 1, 2}, error), nullptr);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

class GeometryCollection : public NavWorld {};

TEST_F(GeometryCollection, TakesEnabledStaticSourcesOnActiveChildrenOnly) {
    GameObject& root = world.CreateObject("Level");
    root.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f), Vec2(10, 10));  // 2 triangles
    GameObject& child = world.CreateObject("Child", &root.transform);
    child.transform.SetLocalPosition(Vec3(100, 0, 0));
    child.AddComponent<NavGeometry>().AddBox(Vec3(0.0f), Vec3(1.0f));  // 12 triangles
    GameObject& off = world.CreateObject("Off", &root.transform);
    off.AddComponent<NavGeometry>().AddBox(Vec3(0.0f), Vec3(1.0f));
    // The object under this one stays active itself, yet must be left out because its parent is
    // off.
    off.SetActive(false);
    GameObject& grandchildOfOff = world.CreateObject("UnderOff", &off.transform);
    grandchildOfOff.AddComponent<NavGeometry>().AddBox(Vec3(0.0f), Vec3(1.0f));
    child.AddComponent<NavGeometry>().isStatic = false;
    // This component does hold a box, so ignoring its disabled state would add 12 triangles to the
    // count.
    NavGeometry& disabled = child.AddComponent<NavGeometry>();
    disabled.AddBox(Vec3(0.0f), Vec3(1.0f));
    disabled.SetEnabled(false);

    std::vector<Vec3> v;
    std::vector<int32_t> i;
    NavMesh::CollectGeometry(root, v, i);
    // 2 ground triangles plus 12 from the child's box, three indices each, make 42. One box
    // wrongly included would make it 78.
    EXPECT_EQ(i.size(), 3u * 14u);
    // The child's triangles come in world space.
    float maxX = -1e9f;
    // The ground ends at x = 5 and the box is 1 m wide around x = 100, so 100.5 appears only if
    // the child's position was applied.
    for (Vec3 p : v) maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 100.5f);
}

TEST_F(GeometryCollection, ALevelActivatedLaterBuildsWithItsChildren) {
    GameObject& level = world.CreateObject("Level");
    // Switched off before the surface is added, so adding it builds nothing yet.
    level.SetActive(false);
    level.AddComponent<NavGeometry>().AddQuad(Vec3(0.0f), Vec2(20, 20));
    GameObject& wall = world.CreateObject("Wall", &level.transform);
    wall.AddComponent<NavGeometry>().AddBox(Vec3(0, 1.5f, 0), Vec3(2, 3, 2));
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    EXPECT_FALSE(nav.HasNavMesh());

    level.SetActive(true);
    ASSERT_TRUE(surface.HasMesh());
    Vec3 onMesh;
    // The wall covers -1 to 1 on x and z, while the search reaches only 0.5 m from the centre, so
    // it cannot find the floor beside the wall. Had the surface built before its child counted as
    // active, bare floor would be found here.
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 0, 0), Vec3(0.5f, 1, 0.5f), onMesh))
        << "the child's wall stands there";
    EXPECT_TRUE(nav.SamplePosition(Vec3(5, 0, 5), Vec3(0.5f, 1, 0.5f), onMesh));
}

TEST_F(GeometryCollection, DisablingTheSurfaceRemovesItsMeshAndEnablingRebuilds) {
    GameObject& level = MakeLevel();
    NavMeshSurface& surface = *level.GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface.HasMesh());
    EXPECT_GT(surface.PolygonCount(), 0);

    surface.SetEnabled(false);
    EXPECT_FALSE(nav.HasNavMesh());
    EXPECT_EQ(surface.PolygonCount(), 0);

    // Covers z from 20 to 60, starting where the level's own ground ends, so the sample at z = 40
    // can only succeed on a newly built mesh.
    level.GetComponent<NavGeometry>()->AddQuad(Vec3(0, 0, 40), Vec2(40, 40));
    surface.SetEnabled(true);
    ASSERT_TRUE(surface.HasMesh());
    Vec3 onMesh;
    EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0, 40), Vec3(0.5f, 1, 0.5f), onMesh))
        << "the rebuild took the geometry added meanwhile";
}

TEST_F(GeometryCollection, ASecondSurfaceReplacesTheMeshAndTheFirstLeavingKeepsIt) {
    GameObject& first = MakeLevel();
    GameObject& second =
        MakeLevel([](NavGeometry& g) { g.AddQuad(Vec3(100, 0, 0), Vec2(10, 10)); });
    Vec3 onMesh;
    EXPECT_TRUE(second.GetComponent<NavMeshSurface>()->HasMesh());
    // x = 100 is far outside the first level, whose ground ends at 20, so a hit proves the second
    // mesh is in use.
    EXPECT_TRUE(nav.SamplePosition(Vec3(100, 0, 0), Vec3(0.5f, 1, 0.5f), onMesh));
    // The first surface's mesh has already been replaced, so its leaving must not clear the one
    // that took over.
    first.SetActive(false);
    EXPECT_TRUE(nav.HasNavMesh()) << "the first surface's mesh was no longer in use";
}

}  // namespace
}  // namespace fc::test
