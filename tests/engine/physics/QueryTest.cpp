// Ray casts, sphere overlaps and the layer matrix.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/ColliderTriangles.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshRayGrid.h"

namespace fc::test {
namespace {

// Builds small scenes from boxes, balls, capsules and triangle meshes, then compares the answers
// of ray casts, sphere overlaps, the layer collision table and triangle export with distances and
// names worked out from the layout. The `physics` and `world` members used throughout come from
// the fixture base: a test places objects through `world` or its helpers, sometimes steps the
// simulation, then queries `physics`. The two largest tests have no hand-computed answers and
// instead hold Raycast against the first entry of RaycastAll over hundreds of seeded rays. Several
// tests change a collider or transform after creating it, so the order of set-up, step and query
// matters.
class QueryTest : public PhysicsFixture {
protected:
    // A layer-0 box nearer the origin than a layer-10 box along +Z.
    void TwoTargets() {
        // The boxes are one unit wide, so along +Z from the origin this one starts at 4.5 and the
        // layer-10 one at 9.5. The distances in the tests that use this scene follow from those
        // two faces.
        Box("Near", Vec3(0.0f, 0.0f, 5.0f), false, 0);
        Box("EnemyPart", Vec3(0.0f, 0.0f, 10.0f), false, 10);
    }
};

TEST_F(QueryTest, LayerMaskPassesNearerBodiesOfOtherLayers) {
    TwoTargets();
    // The nearer box lies right in the ray's path, so a hit on the farther one shows that the mask
    // filters during the search, not after the nearest hit is chosen.
    auto hit = physics.Raycast(Vec3(0.0f), kForward, 50.0f, LayerBit(10));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "EnemyPart");
    EXPECT_EQ(hit->gameObject->Layer(), 10);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, -kForward), 1.0f, 1e-4f);
    // Ties the two halves of a hit together: the collider it names must belong to the object it
    // names.
    EXPECT_EQ(hit->collider.Get(), hit->gameObject->GetComponent<Collider>());

    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), kForward, 50.0f, kAllLayers & ~LayerBit(10) & ~LayerBit(0)))
        << "a mask without layers 0 and 10 hits nothing";
    // Starting at z = 6, the ray has already left the near box, which ends at 5.5. Only the
    // layer-10 box is ahead, so the mask alone causes the miss.
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f, 0.0f, 6.0f), kForward, 50.0f, kAllLayers & ~LayerBit(10)))
        << "past the near box, a mask without layer 10 hits nothing";
    hit = physics.Raycast(Vec3(0.0f), kForward, 50.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Near");
    // The near face is at 4.5, half a metre past the end of a 4 m ray.
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), kForward, 4.0f, kAllLayers)) << "beyond maxDistance";
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    TwoTargets();
    std::vector<RaycastHit> hits;
    // The direction has length 3. If it were used as given, the second hit would come out at 9.5 /
    // 3, about 3.17, instead of 9.5.
    EXPECT_EQ(physics.RaycastAll(Vec3(0.0f), kForward * 3.0f, 50.0f, kAllLayers, hits), 2u);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "Near");
    EXPECT_EQ(hits[1].gameObject->name, "EnemyPart");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f) << "a non-unit direction is normalised";
}

// Looking down from above: a falling bomb (a body), a trigger zone and a
// static child of the prober's own object lie between the probe and the
// ground; only the ground counts.
TEST_F(QueryTest, RaycastStaticSeesOnlyTheFixedGeometryBeyondWhatMovesAndTheProber) {
    Ground();
    Box("Bomb", Vec3(0.0f, 2.0f, 0.0f), true);
    // Turned into a trigger after the box was made but before the first query, so the casts below
    // must go by the flag's current value.
    Box("Zone", Vec3(0.0f, 4.0f, 0.0f), false).GetComponent<Collider>()->isTrigger = true;
    GameObject& prober = world.CreateObject("Prober");
    prober.transform.SetPosition(Vec3(0.0f, 10.0f, 0.0f));
    GameObject& own = Box("OwnShield", Vec3(0.0f, 6.0f, 0.0f), false);
    // The test needs the shield to stay below the ray's start at y = 9 once it has a parent, or
    // the plain ray further down could not stop on it.
    own.transform.SetParent(&prober.transform);

    // Going down from y = 9 the ray meets the shield's top at 6.5, the zone's at 4.5, the bomb's
    // at 2.5 and the ground at 0.
    const Vec3 from(0.0f, 9.0f, 0.0f);
    auto plain = physics.Raycast(from, -kUp, 20.0f);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->gameObject->name, "OwnShield") << "the plain ray stops on the first collider";
    // Passing the prober's transform leaves out the whole object tree under it, which is why the
    // shield, a static child, no longer blocks the ray.
    auto fixed = physics.RaycastStatic(from, -kUp, 20.0f, kAllLayers, &prober.transform);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->gameObject->name, "Ground");
    EXPECT_NEAR(fixed->point.y, 0.0f, 1e-3f);
    fixed = physics.RaycastStatic(from, -kUp, 20.0f, kAllLayers);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->gameObject->name, "OwnShield") << "without a prober its static child counts";
    EXPECT_FALSE(physics.RaycastStatic(from, -kUp, 20.0f, kAllLayers & ~LayerBit(0)))
        << "the layer mask still applies";
    // Eight metres down from y = 9 ends at y = 1. The shield, zone and bomb are all within that
    // reach and the ground is not, so a hit here would mean one of the three was wrongly counted.
    EXPECT_FALSE(physics.RaycastStatic(from, -kUp, 8.0f, kAllLayers, &prober.transform))
        << "the bomb and the zone alone within reach are no ground";
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAskedFor) {
    GameObject& zone = Box("Zone", Vec3(0.0f, 0.0f, 5.0f), false);
    zone.GetComponent<Collider>()->isTrigger = true;
    // Uses the default arguments, so this also pins down that triggers are left out when the
    // caller says nothing about them.
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), kForward));
    auto hit = physics.Raycast(Vec3(0.0f), kForward, 50.0f, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Zone");
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.0f, 5.0f), 1.0f, kAllLayers, found), 0u);
    // Same sphere and mask as the call before; only the last argument differs, so it alone
    // accounts for the change from 0 to 1.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.0f, 5.0f), 1.0f, kAllLayers, found, true), 1u);
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchedColliderOnceOnTheMaskedLayers) {
    Ground();
    // Centred one metre to either side of the query point, these boxes have their near faces 0.5 m
    // from it. The third box's near face is 3.5 m away, out of reach of the 1 m sphere.
    Box("A", Vec3(1.0f, 0.5f, 0.0f), true, 10);
    Box("B", Vec3(-1.0f, 0.5f, 0.0f), true, 10);
    Box("Far", Vec3(4.0f, 0.5f, 0.0f), true, 10);
    Step(1);
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.5f, 0.0f), 1.0f, LayerBit(10), found), 2u);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0], found[1]);
    for (Collider* c : found) EXPECT_NE(c->GetObject().name, "Far");
    // Emptied between queries so that entries from an earlier call cannot mix with those of the
    // next.
    found.clear();
    // The ground's surface at y = 0 lies 0.5 m below the sphere's centre, so the wider mask adds
    // exactly one collider to the two boxes.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.5f, 0.0f), 1.0f, kAllLayers, found), 3u) << "with the ground";
    found.clear();
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.5f, 0.0f), 0.4f, LayerBit(10), found), 0u)
        << "0.1 m short of both boxes";
}

// A blast-sized sphere among shapes deep inside it, across its edge, and
// beside it (within its box but out of reach): a shape is found when it
// reaches into the sphere, however deep, each collider of a body on its own.
TEST_F(QueryTest, OverlapSphereFindsShapesDeepInsideAndAcrossItsEdgeAlike) {
    enum class Kind { Box, Ball, Capsule, TwoBoxBody };
    struct Case {
        const char* name;
        Kind kind;
        Vec3 position;
        float yaw;  // degrees
        int layer;
        int found;  // colliders of the object the sphere finds
    };
    const Vec3 centre(0.0f, 1.0f, 0.0f);
    constexpr float kRadius = 6.0f;
    // The zero cases on layer 10 are near misses. JustOutsideBox has its near face at 6.6 - 0.5 =
    // 6.1 m, past the 6 m radius. The corner ball's centre is 4.7 * 1.414 = 6.65 m away, so its
    // surface starts at about 6.15 m. Both corner shapes still reach into the cube around the
    // sphere, so a test of bounds alone would report them.
    const Case cases[] = {
        {"DeepBox", Kind::Box, {1.0f, 1.0f, 0.5f}, 30.0f, 10, 1},
        {"DeepBall", Kind::Ball, {-2.0f, 1.5f, 1.0f}, 0.0f, 10, 1},
        {"DeepCapsule", Kind::Capsule, {0.0f, 1.0f, -2.0f}, 45.0f, 10, 1},
        {"DeepTwoBoxBody", Kind::TwoBoxBody, {-1.0f, 1.0f, -1.0f}, 20.0f, 10, 2},
        {"DeepOtherLayer", Kind::Box, {2.0f, 1.0f, -1.0f}, 0.0f, 3, 0},
        {"ThinlyInsideBox", Kind::Box, {5.3f, 1.0f, 0.0f}, 0.0f, 10, 1},  // its far face at 5.8 m
        {"AcrossTheEdgeBox", Kind::Box, {0.0f, 1.0f, 6.2f}, 10.0f, 10, 1},
        {"AcrossTheEdgeCapsule", Kind::Capsule, {-6.0f, 1.0f, 0.0f}, 0.0f, 10, 1},
        {"JustOutsideBox", Kind::Box, {0.0f, 1.0f, -6.6f}, 0.0f, 10, 0},
        {"OutsideInTheCornerBox", Kind::Box, {4.8f, 1.0f, 4.8f}, 0.0f, 10, 0},  // nearest
                                                                                // corner 6.08 m off
        {"OutsideInTheCornerBall", Kind::Ball, {-4.7f, 1.0f, 4.7f}, 0.0f, 10, 0},
    };
    for (const Case& c : cases) {
        GameObject& o = world.CreateObject(c.name);
        o.SetLayer(c.layer);
        o.transform.SetPosition(c.position);
        o.transform.SetRotation(EulerRotation({0.0f, c.yaw, 0.0f}));
        switch (c.kind) {
            case Kind::Box:
                o.AddComponent<BoxCollider>();
                break;
            case Kind::Ball:
                o.AddComponent<SphereCollider>().radius = 0.5f;
                break;
            case Kind::Capsule: {
                CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
                capsule.radius = 0.3f;
                capsule.height = 1.8f;
                break;
            }
            case Kind::TwoBoxBody:
                // Offsets of 0.6 either way with half heights of 0.5 leave a 0.2 m gap, so the
                // body has two separate shapes and the sphere must report two colliders for it.
                o.AddComponent<BoxCollider>().center = Vec3(0.0f, 0.6f, 0.0f);
                o.AddComponent<BoxCollider>().center = Vec3(0.0f, -0.6f, 0.0f);
                // Without gravity the step below does not pull the body away from the position in
                // the table.
                o.AddComponent<RigidBody>().useGravity = false;
                break;
        }
    }
    Step(1);
    std::vector<Collider*> found;
    size_t expected = 0;
    for (const Case& c : cases) expected += static_cast<size_t>(c.found);
    // The table's counts add up to 8. A total above that means a duplicate or a shape out of
    // reach; the loop below then shows which case is wrong.
    EXPECT_EQ(physics.OverlapSphere(centre, kRadius, LayerBit(10), found), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int colliders = 0;
        // Matching by name works because the names in the table are all different; a body with two
        // colliders is counted twice, as its row expects.
        for (const Collider* f : found) colliders += f->GetObject().name == c.name ? 1 : 0;
        EXPECT_EQ(colliders, c.found);
    }
    std::vector<Collider*> unique = found;
    // std::unique only notices equal neighbours, so the pointers are sorted first. It returns the
    // end of the range when it found nothing to remove. The work is done on a copy, which leaves
    // the query's result as it was.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "each collider once";
}

TEST_F(QueryTest, RayFromInsideAShapeDoesNotHitItButMeshesAreHitFromBehind) {
    Box("Around", Vec3(0.0f), false);
    // The ray starts at the centre of the box and leaves through its face at z = 0.5, which must
    // not count as a hit.
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f), kForward, 5.0f));
    GameObject& level = world.CreateObject("Level");
    level.transform.SetPosition(Vec3(0.0f, -3.0f, 0.0f));
    auto& mesh = level.AddComponent<MeshCollider>();
    // One upward-facing quad at y = -3.
    ASSERT_TRUE(mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}));
    // This ray also starts inside the box, so it must pass out through the bottom and go on to the
    // quad 3 m below.
    auto down = physics.Raycast(Vec3(0.0f, 0.0f, 0.0f), -kUp, 10.0f);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, -3.0f, 1e-4f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
    // From below, the quad is 3 m away and the box's underside 5.5 m, so the mesh is the nearest
    // candidate. The ray meets its back face, and the reported normal is turned round to -Y.
    auto up = physics.Raycast(Vec3(0.0f, -6.0f, 0.0f), kUp, 10.0f);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->normal.y, -1.0f, 1e-4f) << "the normal faces the ray";
}

TEST_F(QueryTest, BadQueriesGiveNoHitAndNoCrash) {
    // A real target straight ahead makes the misses below meaningful: with sound arguments, the
    // same ray would hit.
    Box("Target", Vec3(0.0f, 0.0f, 5.0f), false);
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
    };
    const Case cases[] = {
        {"zero direction", Vec3(0.0f), Vec3(0.0f), 50.0f},
        {"NaN direction", Vec3(0.0f), Vec3(nan, 0.0f, 1.0f), 50.0f},
        {"infinite direction", Vec3(0.0f), Vec3(0.0f, 0.0f, INFINITY), 50.0f},
        {"NaN origin", Vec3(nan), kForward, 50.0f},
        {"zero distance", Vec3(0.0f), kForward, 0.0f},
        {"negative distance", Vec3(0.0f), kForward, -1.0f},
        {"NaN distance", Vec3(0.0f), kForward, nan},
    };
    std::vector<RaycastHit> hits;
    for (const Case& c : cases) {
        EXPECT_FALSE(physics.Raycast(c.origin, c.direction, c.maxDistance)) << c.what;
        // The same list is passed for all the cases, so none of them may add to it or count what
        // is in it.
        EXPECT_EQ(physics.RaycastAll(c.origin, c.direction, c.maxDistance, kAllLayers, hits), 0u) << c.what;
    }
    // Infinity is the one non-finite argument that is accepted, and only as a distance; an
    // infinite direction is refused above.
    EXPECT_TRUE(physics.Raycast(Vec3(0.0f), kForward, INFINITY)) << "an infinite distance is cut, not refused";
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere(Vec3(nan), 1.0f, kAllLayers, found), 0u);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.0f, 5.0f), -1.0f, kAllLayers, found), 0u);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f, 0.0f, 5.0f), nan, kAllLayers, found), 0u);
}

TEST_F(QueryTest, EmptyOrBrokenLevelMeshIsRefusedClearly) {
    // Capturing starts before the collider exists, so an error logged at any point up to the end
    // of the first step is caught.
    LogCapture log;
    GameObject& level = world.CreateObject("EmptyLevel");
    auto& mesh = level.AddComponent<MeshCollider>();
    Step(1);
    EXPECT_TRUE(log.HasError("MeshCollider on 'EmptyLevel' has no triangles: it collides with nothing"));
    EXPECT_FALSE(physics.Raycast(Vec3(0.0f, 5.0f, 0.0f), -kUp));
    // Two indices do not make a whole triangle.
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));
    // Three vertices allow indices 0 to 2, so the 3 points past the end.
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    // Each refused call must leave the collider as empty as it was, with no part of the rejected
    // data kept.
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    // A body dropped on the empty level falls through, and nothing breaks.
    GameObject& box = Box("Box", Vec3(0.0f, 1.0f, 0.0f));
    // A floor at y = 0 would hold the unit box with its centre at 0.5, so a centre below zero
    // proves that nothing stopped it.
    Step(40);
    EXPECT_LT(box.transform.Position().y, 0.0f);
    // Triangles set later make it a floor.
    ASSERT_TRUE(mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}));
    Step(1);
    EXPECT_TRUE(physics.Raycast(Vec3(0.0f, 5.0f, 0.0f), -kUp));
}

TEST_F(QueryTest, LayerMatrixDecidesWhichLayersCollide) {
    physics.SetLayerCollision(3, 0, false);
    // Set as (3, 0) and asked as (0, 3): the table has to be symmetric. The next check shows that
    // layer 3 still collides with itself.
    EXPECT_FALSE(physics.LayersCollide(0, 3));
    EXPECT_TRUE(physics.LayersCollide(3, 3));
    Ground(0);
    GameObject& ghost = Box("Ghost", Vec3(0.0f, 1.0f, 0.0f), true, 3);
    // Stands 3 m to the side, clear of the ghost, and on a layer whose collisions were not
    // changed. It shows that the ground still works for the others.
    GameObject& solid = Box("Solid", Vec3(3.0f, 1.0f, 0.0f), true, 4);
    Step(50);
    EXPECT_LT(ghost.transform.Position().y, -1.0f) << "layer 3 falls through layer 0";
    EXPECT_NEAR(solid.transform.Position().y, 0.5f, 0.02f);
    LogCapture log;
    // Layers are bits of a 32-bit mask, so 32 is the first number out of range and must be
    // reported.
    physics.SetLayerCollision(32, 0, false);
    EXPECT_TRUE(log.HasErrorContaining("layers are 0 to 31"));
}

TEST_F(QueryTest, StaticCollidersAreGeometrySourcesInWorldSpace) {
    GameObject& floor = Box("Floor", Vec3(10.0f, 0.0f, 0.0f), false);
    // Sized 2 x 1 x 2 in the world, the floor spans x from 9 to 11 and y from -0.5 to 0.5.
    // Triangles exported without the scale or the position would fail the bounds below.
    floor.transform.SetLocalScale(Vec3(2.0f, 1.0f, 2.0f));
    GameObject& body = Box("Body", Vec3(0.0f), true);
    GameObject& zone = Box("Zone", Vec3(0.0f), false);
    zone.GetComponent<Collider>()->isTrigger = true;
    const Collider& c = *floor.GetComponent<Collider>();
    EXPECT_TRUE(c.IsStaticGeometry());
    EXPECT_FALSE(body.GetComponent<Collider>()->IsStaticGeometry());
    EXPECT_FALSE(zone.GetComponent<Collider>()->IsStaticGeometry());
    // One vertex is already in the list, so the export must append to it and shift its indices by
    // one.
    std::vector<Vec3> v{Vec3(7.0f)};
    std::vector<int32_t> idx;
    c.AppendWorldTriangles(v, idx);
    // Six faces of two triangles with three indices each make 36.
    ASSERT_EQ(idx.size(), 36u);
    Vec3 lo(1e9f), hi(-1e9f);
    // Starts at 1 to skip the vertex that was there before; its y of 7 would spoil the upper
    // bound.
    for (size_t i = 1; i < v.size(); ++i) {
        lo = glm::min(lo, v[i]);
        hi = glm::max(hi, v[i]);
    }
    EXPECT_NEAR(lo.x, 9.0f, 1e-5f);
    EXPECT_NEAR(hi.x, 11.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 0.5f, 1e-5f);
    int up = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        EXPECT_GE(idx[t], 1) << "indices start after the vertices already there";
        // The cross product of two edges gives the side a triangle faces, so this checks the
        // winding order as well as the positions.
        Vec3 n = glm::cross(v[size_t(idx[t + 1])] - v[size_t(idx[t])], v[size_t(idx[t + 2])] - v[size_t(idx[t])]);
        if (n.y > 0.0f && std::fabs(v[size_t(idx[t])].y - 0.5f) < 1e-5f) ++up;
    }
    EXPECT_EQ(up, 2) << "the top face's two triangles face up";
}

// A small level of triangle meshes (wavy ground, blocks) with bodies of every
// shape on it, and a trigger. Raycast's nearest-first walk must name the same
// collider as a brute-force reference, RaycastAll's nearest hit (every object
// along the whole ray): at the same distance for meshes, whose ray test is
// exact, and within the convex ray cast's own tolerance for bodies.
TEST_F(QueryTest, RaycastFindsTheSameNearestHitAsRaycastAll) {
    std::vector<Vec3> v;
    std::vector<int32_t> idx;
    constexpr int kCells = 12;  // 2 m cells, 24 x 24 m
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            // Thirteen columns run from -12 to 12 in steps of 2; a grid of 12 cells needs one more
            // line of vertices than it has cells.
            const float px = 2.0f * static_cast<float>(x) - 12.0f;
            const float pz = 2.0f * static_cast<float>(z) - 12.0f;
            v.emplace_back(px, 0.3f * std::sin(px * 0.7f) * std::cos(pz * 0.5f), pz);
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            // A row holds 13 vertices, so the one in the next row is 13 further on. For x = 2, z =
            // 1 this gives a = 15 and the triangles (15, 28, 16) and (16, 28, 29), both wound to
            // face up.
            const int32_t a = z * (kCells + 1) + x;
            idx.insert(idx.end(), {a, a + kCells + 1, a + 1, a + 1, a + kCells + 1, a + kCells + 2});
        }
    }
    world.CreateObject("Ground").AddComponent<MeshCollider>().SetMesh(v, idx);
    for (int i = 0; i < 4; ++i) {
        std::vector<Vec3> bv;
        std::vector<int32_t> bi;
        // The low bit of i picks the side in x and the next bit the side in z, giving one block in
        // each quarter of the ground.
        const Vec3 at(i % 2 ? 5.0f : -5.0f, 1.5f, i / 2 ? 5.0f : -5.0f);
        AppendBoxTriangles(at, Vec3(3.0f), bv, bi);
        world.CreateObject("Block").AddComponent<MeshCollider>().SetMesh(bv, bi);
    }
    for (int i = 0; i < 12; ++i) {
        const Vec3 at(-8.0f + 1.5f * static_cast<float>(i), 0.6f, (i % 3 - 1) * 2.0f);
        // Only the boxes are on layer 8, which lets the rays below switch them off by mask while
        // the balls stay visible.
        GameObject& o = i % 3 == 0 ? Box("Box", at, true, 8) : Ball("Ball", at, 0.4f);
        if (i % 3 == 2) {
            o.AddComponent<CapsuleCollider>().center = Vec3(0.0f, 0.5f, 0.0f);  // a compound body
        }
    }
    GameObject& zone = Box("Zone", Vec3(0.0f, 1.0f, 8.0f), false);
    zone.GetComponent<Collider>()->isTrigger = true;
    Step(1);

    uint32_t seed = 99u;
    auto next = [&]() {
        // Unsigned arithmetic wraps, so the sequence is the same on each run. Dropping the low 8
        // bits leaves 24, which a float holds exactly, and the result stays in [0, 1).
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int hits = 0;
    for (int i = 0; i < 600; ++i) {
        const Vec3 origin((next() - 0.5f) * 20.0f, 0.2f + next() * 6.0f, (next() - 0.5f) * 20.0f);
        // The y part runs from -0.8 to 0.2 before normalising, so most rays point down towards the
        // scene.
        const Vec3 direction = glm::normalize(Vec3(next() - 0.5f, next() - 0.8f, next() - 0.5f));
        const float length = i % 2 ? 40.0f : 0.5f + next() * 6.0f;
        // The mask, trigger flag and length change every 3, 5 and 2 rays. These share no factor,
        // so all 30 combinations come up, 20 times each in 600 rays.
        const uint32_t mask = i % 3 == 0 ? kAllLayers & ~LayerBit(8) : kAllLayers;
        const bool triggers = i % 5 == 0;
        std::vector<RaycastHit> all;
        physics.RaycastAll(origin, direction, length, mask, all, triggers);
        const auto hit = physics.Raycast(origin, direction, length, mask, triggers);
        // Has to stop the test on a mismatch: the lines below read both the hit and the first list
        // entry, and one of them would not exist.
        ASSERT_EQ(hit.has_value(), !all.empty()) << "ray " << i;
        if (!hit) continue;
        ++hits;
        ASSERT_EQ(hit->collider.Get(), all.front().collider.Get()) << "ray " << i;
        const bool mesh = dynamic_cast<MeshCollider*>(hit->collider.Get()) != nullptr;
        EXPECT_NEAR(hit->distance, all.front().distance, mesh ? 1e-4f : 2e-2f) << "ray " << i;
        EXPECT_NEAR(glm::length(hit->point - (origin + direction * hit->distance)), 0.0f, 1e-4f);
        if (mesh) {
            // A dot product above 0.999 allows about 2.5 degrees between the normals. Only meshes
            // are held to this.
            EXPECT_GT(glm::dot(hit->normal, all.front().normal), 1.0f - 1e-3f) << "ray " << i;
        }
    }
    // Keeps the comparison from passing with nothing compared, as it would if both queries missed
    // throughout.
    EXPECT_GT(hits, 300) << "most rays hit something";
}

// Static meshes answer Raycast through their own ray grid; Bullet's ray test
// of the whole world (RaycastAll) is the reference. Steep waves, boxes that
// are rotated, scaled unevenly, moved after they joined the world, or cast
// from inside (back faces), and rays along the axes, which run along cell
// walls, must all give the same collider, distance and normal.
TEST_F(QueryTest, MeshRayGridMatchesBulletsRayTest) {
    std::vector<Vec3> v;
    std::vector<int32_t> idx;
    constexpr int kCells = 30;  // 0.8 m cells, 24 x 24 m
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float px = 0.8f * static_cast<float>(x) - 12.0f;
            const float pz = 0.8f * static_cast<float>(z) - 12.0f;
            v.emplace_back(px, 1.5f * std::sin(px * 0.9f) * std::cos(pz * 0.6f), pz);
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const int32_t a = z * (kCells + 1) + x;
            idx.insert(idx.end(), {a, a + kCells + 1, a + 1, a + 1, a + kCells + 1, a + kCells + 2});
        }
    }
    // A grid built directly from the same triangles, just to look at its cell count; the collider
    // below is given the mesh separately.
    MeshRayGrid grid;
    ASSERT_TRUE(grid.Build(v, idx));
    EXPECT_GT(grid.CellCount(), 100u) << "the wavy ground is split into many cells";
    world.CreateObject("Waves").AddComponent<MeshCollider>().SetMesh(v, idx);

    struct Block {
        Vec3 position;
        Vec3 euler;  // [degrees]
        Vec3 scale;
    };
    const Block blocks[] = {
        {{-6.0f, 2.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{6.0f, 3.0f, -6.0f}, {30.0f, 45.0f, 10.0f}, {1.0f, 1.0f, 1.0f}},
        {{-6.0f, 2.5f, 6.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 1.5f}},
        {{6.0f, 2.5f, 6.0f}, {20.0f, -35.0f, 0.0f}, {0.7f, 1.8f, 1.2f}},
        {{0.0f, 4.0f, 0.0f}, {0.0f, 15.0f, 0.0f}, {3.0f, 3.0f, 3.0f}},
    };
    std::vector<GameObject*> placed;
    for (const Block& b : blocks) {
        std::vector<Vec3> bv;
        std::vector<int32_t> bi;
        // The box is built around the local origin, so its place, turn and uneven scale come only
        // from the transform, and the ray has to be carried through all three.
        AppendBoxTriangles(Vec3(0.0f), Vec3(2.0f), bv, bi);
        GameObject& o = world.CreateObject("Block");
        o.transform.SetPosition(b.position);
        o.transform.SetEulerAnglesWorld(b.euler);
        o.transform.SetLocalScale(b.scale);
        o.AddComponent<MeshCollider>().SetMesh(bv, bi);
        placed.push_back(&o);
    }
    Step(1);
    // The step before lets the blocks join the world first, so this tests that a later move or
    // turn reaches the ray query. The step after it comes before any ray is cast.
    placed[0]->transform.SetPosition(Vec3(-7.0f, 3.0f, -5.0f));  // moved after joining the world
    placed[1]->transform.SetEulerAnglesWorld(Vec3(-10.0f, 80.0f, 5.0f));
    Step(1);

    // A floor of two big triangles with posts on it, off to the side: a ray
    // grazing the floor crosses cells where the floor is hit far ahead, and a
    // post nearer than that hit must still win.
    std::vector<Vec3> fv{{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}};
    // These two triangles are wound to face down, so rays from above meet their back faces and the
    // reported normal has to be flipped towards the ray.
    std::vector<int32_t> fi{0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 12; ++i) {
        const Vec3 at(3.0f + 2.2f * static_cast<float>(i), 0.5f, 2.0f + 5.5f * static_cast<float>(i % 5));
        // Appended to the floor's own lists, so posts and floor form one mesh and one collider,
        // and the nearest hit must be found within it.
        AppendBoxTriangles(at, Vec3(0.2f, 1.0f, 0.6f), fv, fi);
    }
    GameObject& posts = world.CreateObject("Posts");
    // The rays of the first loop start within 11 m of the origin and run at most 40 m, so they
    // cannot reach x = 100.
    posts.transform.SetPosition(Vec3(100.0f, 0.0f, 0.0f));
    posts.AddComponent<MeshCollider>().SetMesh(fv, fi);
    Step(1);

    uint32_t seed = 7u;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int hits = 0;
    int postHits = 0;
    // A failed ASSERT in here leaves only this lambda, not the test, so later rays are still
    // compared.
    auto compare = [&](int i, Vec3 origin, Vec3 direction, float length) {
        std::vector<RaycastHit> all;
        physics.RaycastAll(origin, direction, length, kAllLayers, all);
        const auto hit = physics.Raycast(origin, direction, length);
        ASSERT_EQ(hit.has_value(), !all.empty()) << "ray " << i;
        if (!hit) return;
        ++hits;
        ASSERT_EQ(hit->collider.Get(), all.front().collider.Get()) << "ray " << i;
        EXPECT_NEAR(hit->distance, all.front().distance, 1e-4f) << "ray " << i;
        EXPECT_GT(glm::dot(hit->normal, all.front().normal), 1.0f - 1e-3f) << "ray " << i;
        EXPECT_LT(glm::dot(hit->normal, direction), 0.0f) << "ray " << i << ": the normal faces the ray";
        // The posts share their object with the floor, so the name cannot tell them apart. The
        // floor lies at y = 0, so a higher hit point must be on a post.
        if (hit->point.y > 0.01f && hit->gameObject->name == "Posts") ++postHits;
    };
    const Vec3 axes[] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
    for (int i = 0; i < 800; ++i) {
        const Vec3 origin((next() - 0.5f) * 22.0f, -1.0f + next() * 7.0f, (next() - 0.5f) * 22.0f);
        // Every fourth ray follows an axis, taking the six in turn: i = 0 is right, i = 4 left, i
        // = 8 up, and i = 24 right again. Their i is even, so they also get the short lengths.
        const Vec3 direction = i % 4 == 0 ? axes[i / 4 % 6]
                                          : glm::normalize(Vec3(next() - 0.5f, next() - 0.7f, next() - 0.5f));
        compare(i, origin, direction, i % 2 ? 40.0f : 0.5f + next() * 8.0f);
    }
    for (int i = 0; i < 300; ++i) {
        const Vec3 origin(100.0f + next() * 2.0f, 0.3f + next() * 0.7f, next() * 30.0f);
        // A pitch of 1 to 5 degrees downwards makes the rays graze the floor. From 0.3 m up at 5
        // degrees the floor is about 3.4 m off; from 1 m at 1 degree it is about 57 m off, beyond
        // the 40 m length.
        const Vec3 direction = EulerRotation(Vec3(1.0f + next() * 4.0f, 60.0f + next() * 60.0f, 0.0f)) * kForward;
        // Numbering continues from 800, so a ray number in a failure message points to one ray
        // only.
        compare(800 + i, origin, direction, 40.0f);
    }
    EXPECT_GT(postHits, 30) << "many grazing rays hit a post before the floor";
    EXPECT_GT(hits, 300) << "most rays hit something";
}

}  // namespace
}  // namespace fc::test
