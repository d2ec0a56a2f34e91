/*
 * Lays out the snow base around the play area from the shared prop builders. BuildEnvironmentSnow
 * makes one root, gives it the sky and fog, then adds the sun and the ground plain. After that a
 * single seeded generator passes through the barracks, the perimeter and the forest in that order.
 * Each number drawn moves the sequence on, so a change in one step also rearranges the steps after
 * it.
 */
#include "content/scenes/EnvironmentSnow.h"

#include <string>

#include "content/scenes/EnvironmentProps.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

namespace {

constexpr uint32_t kLayoutSeed = 2203u;  // fixed: the scenery is the same every run
const Vec4 kSnow{0.80f, 0.84f, 0.90f, 1.0f};
const Vec4 kDrift{0.86f, 0.89f, 0.95f, 1.0f};
const Vec4 kIceRock{0.52f, 0.58f, 0.66f, 1.0f};
const Vec4 kMountain{0.56f, 0.60f, 0.68f, 1.0f};
const Vec4 kDrum[] = {{0.55f, 0.18f, 0.14f, 1.0f}, {0.26f, 0.36f, 0.24f, 1.0f}};

void AddAtmosphere(GameObject& root) {
    Atmosphere& a = root.AddComponent<Atmosphere>();
    a.skyTopColor = {0.40f, 0.54f, 0.76f};
    a.skyHorizonColor = {0.80f, 0.85f, 0.92f};
    a.skyGroundColor = {0.86f, 0.89f, 0.95f};
    a.sunGlow = {0.75f, 0.75f, 0.80f};
    // Copied from the horizon colour, so it must be set after it. Sharing the colour lets distant
    // ground fade into the sky without a visible edge.
    a.fogColor = a.skyHorizonColor;
    a.fogStart = 30.0f;
    a.fogEnd = 200.0f;
}

// Rows of huts beside the play area, each long side, two deep.
void AddBarracks(World& world, Transform& t, Random& layout) {
    for (float side : {-1.0f, 1.0f}) {
        for (int row = 0; row < 2; ++row) {
            // Rows start between z = -86 and -80, so the two sides and the two rows do not line
            // up.
            float z = -kPlayAreaHalfLength - 20.0f + layout.Range(0.0f, 6.0f);
            while (z < kPlayAreaHalfLength + 20.0f) {
                const Vec3 size{layout.Range(6.0f, 9.0f), layout.Range(2.6f, 3.4f),
                                layout.Range(4.5f, 6.0f)};
                // The huts are turned a quarter, so their depth size.z lies along x and their
                // width size.x along z. Fronts stand at 48 and 60 m from the centre; with depths
                // up to 6 m, about 6 m stays open between the rows.
                const float x = side * (kPlayAreaHalfWidth + 12.0f +
                                        12.0f * static_cast<float>(row) + 0.5f * size.z);
                // Doors (their -Z face) turned to the play area.
                AddSnowHut(world, t, {x, 0.0f, z + 0.5f * size.x}, size,
                           (side > 0.0f ? 90.0f : -90.0f) + layout.Range(-3.0f, 3.0f));
                // Moves past this hut's width plus a gap of 3 to 9 m. The step is always positive,
                // which ends the loop; the last hut may reach beyond z = 86.
                z += size.x + layout.Range(3.0f, 9.0f);
            }
        }
    }
}

void AddPerimeter(World& world, Transform& t, Random& layout) {
    // Fence sections and towers along the long sides, gaps between them.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = -9; i <= 9; ++i) {
            // Leaves out the sections at z = -64, -32, 0, 32 and 64, where the towers below stand.
            // A tower is 3.4 m wide and only 1 m further out, so it would cut through the fence.
            // Elsewhere 6 m sections every 8 m leave 2 m openings.
            if (i % 4 == 0) continue;
            const Vec3 at{side * (kPlayAreaHalfWidth + 7.0f), 0.0f, 8.0f * static_cast<float>(i)};
            AddFence(world, t, at, 6.0f, 90.0f + layout.Range(-2.0f, 2.0f));
        }
        for (int i = -2; i <= 2; ++i) {
            const Vec3 at{side * (kPlayAreaHalfWidth + 8.0f), 0.0f, 32.0f * static_cast<float>(i)};
            AddWatchTower(world, t, at, 6.0f, layout.Range(0.0f, 20.0f));
        }
    }
    for (int i = 0; i < 10; ++i) {  // fuel drums in small groups
        const Vec3 at = ScenerySpot(layout, 2.0f, 5.0f);
        for (int j = 0; j < 3; ++j) {
            // The row grows 1.4 m towards +x from its spot. On the -x side that is towards the
            // play area, and the 2 m minimum margin still keeps the last drum's centre at -36.6,
            // outside the edge at -36.
            const Vec3 off{0.7f * static_cast<float>(j), 0.0f, layout.Range(-0.2f, 0.2f)};
            AddProp(world, t, "FuelDrum", PrimitiveShape::Cylinder, at + off, {0.6f, 0.45f, 0.6f},
                    kDrum[(i + j) % 2]);
        }
    }
    // Blocks of 3.0 by 0.6 m reach about 1.6 m from their centre at any yaw, so a margin of 2.5 m
    // keeps them out of the play area. The crates below are shorter and fit as well.
    for (int i = 0; i < 6; ++i)
        DressCover(world, t, CoverStyle::ConcreteWall, ScenerySpot(layout, 2.5f, 4.0f),
                   {3.0f, 1.1f, 0.6f}, layout.Range(0.0f, 360.0f));
    for (int i = 0; i < 5; ++i)
        DressCover(world, t, CoverStyle::Crates, ScenerySpot(layout, 2.5f, 4.0f),
                   {2.4f, 1.1f, 1.1f}, layout.Range(0.0f, 360.0f));
}

void AddForest(World& world, Transform& t, Random& layout) {
    for (int i = 0; i < 45; ++i)
        AddPine(world, t, ScenerySpot(layout, 28.0f, 90.0f), layout.Range(7.0f, 14.0f), true);
    for (int i = 0; i < 12; ++i)
        AddPine(world, t, ScenerySpot(layout, 3.0f, 6.0f), layout.Range(5.0f, 8.0f), true);
    for (int i = 0; i < 12; ++i) {
        const Vec3 at = ScenerySpot(layout, 10.0f, 90.0f);
        const float w = layout.Range(8.0f, 18.0f);
        // AddProp rests the sphere on its base, so starting 1.2 m down leaves a low mound: a drift
        // 3 m tall shows 1.8 m above y = 0.
        AddProp(world, t, "Drift" + std::to_string(i), PrimitiveShape::Sphere,
                at - Vec3(0.0f, 1.2f, 0.0f), {w, layout.Range(2.0f, 4.0f), w * 0.6f}, kDrift,
                layout.Range(0.0f, 180.0f));
    }
    for (int i = 0; i < 10; ++i)
        AddRock(world, t, ScenerySpot(layout, 4.0f, 50.0f), layout.Range(1.0f, 2.8f),
                layout.Range(0.0f, 360.0f), kIceRock);
    // Mountains on the horizon, white-capped.
    for (int i = 0; i < 10; ++i) {
        const Vec3 at = ScenerySpot(layout, 160.0f, 240.0f);
        const float w = layout.Range(60.0f, 120.0f);
        const float h = layout.Range(40.0f, 80.0f);
        AddProp(world, t, "Mountain", PrimitiveShape::Cone, at, {w, h, w}, kMountain);
        // Starts at 0.6 of the height and is 0.4 tall, so both cones share a tip. The mountain is
        // 0.4 * w wide at that level and the cap 0.42 * w, just enough to lie outside it: 42 m
        // over 40 m for a 100 m wide mountain.
        AddProp(world, t, "MountainCap", PrimitiveShape::Cone, at + Vec3(0.0f, h * 0.6f, 0.0f),
                {w * 0.42f, h * 0.4f, w * 0.42f}, kDrift);
    }
}

}  // namespace

// The root is created first because the atmosphere is a component on it and everything else hangs
// under its transform.
void BuildEnvironmentSnow(World& world) {
    GameObject& root = world.CreateObject("Environment_Snow");
    Transform& t = root.transform;
    AddAtmosphere(root);
    AddSun(world, t, 32.0f, -40.0f, {1.0f, 0.96f, 0.90f}, 0.85f, {0.62f, 0.65f, 0.72f});
    // Kept out of the shadow map, where it would cover every texel.
    AddProp(world, t, "SnowPlain", PrimitiveShape::Cube, {0.0f, -0.6f, 0.0f},
            {700.0f, 0.5f, 700.0f}, kSnow)
        .GetComponent<MeshRenderer>()
        ->castShadows = false;
    Random layout(kLayoutSeed);
    AddBarracks(world, t, layout);
    AddPerimeter(world, t, layout);
    AddForest(world, t, layout);
}

}  // namespace fc
