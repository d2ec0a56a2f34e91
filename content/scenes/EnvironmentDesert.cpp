#include "content/scenes/EnvironmentDesert.h"

#include <string>

#include "content/scenes/EnvironmentProps.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/MeshRenderer.h"

namespace fc {

namespace {

constexpr uint32_t kLayoutSeed = 1101u;  // fixed: the scenery is the same every run
const Vec4 kSand{0.84f, 0.70f, 0.47f, 1.0f};
const Vec4 kDune{0.88f, 0.74f, 0.50f, 1.0f};
const Vec4 kRock{0.58f, 0.43f, 0.32f, 1.0f};
const Vec4 kMesa{0.66f, 0.46f, 0.32f, 1.0f};
const Vec4 kClay[] = {{0.80f, 0.62f, 0.44f, 1.0f},
                      {0.86f, 0.76f, 0.60f, 1.0f},
                      {0.74f, 0.56f, 0.42f, 1.0f},
                      {0.90f, 0.84f, 0.72f, 1.0f}};
const Vec4 kPole{0.36f, 0.27f, 0.18f, 1.0f};

void AddAtmosphere(GameObject& root) {
    Atmosphere& a = root.AddComponent<Atmosphere>();
    a.skyTopColor = {0.30f, 0.52f, 0.86f};
    a.skyHorizonColor = {0.90f, 0.84f, 0.72f};
    a.skyGroundColor = {0.82f, 0.70f, 0.52f};
    a.sunGlow = {1.0f, 0.88f, 0.66f};
    a.fogColor = a.skyHorizonColor;
    a.fogStart = 45.0f;
    a.fogEnd = 260.0f;
}

// A street of houses along one long side of the play area (side -1 or +1),
// two rows deep, with gaps for alleys.
void AddStreet(World& world, Transform& t, Random& layout, float side) {
    for (int row = 0; row < 2; ++row) {
        float z = -kPlayAreaHalfLength - 30.0f;
        while (z < kPlayAreaHalfLength + 30.0f) {
            const Vec3 size{layout.Range(7.0f, 12.0f), layout.Range(3.5f, 7.5f),
                            layout.Range(6.0f, 9.0f)};
            const float x = side * (kPlayAreaHalfWidth + 6.0f + 13.0f * static_cast<float>(row) +
                                    0.5f * size.z + layout.Range(0.0f, 3.0f));
            // Houses face the play area: their -Z face (door) turned to it.
            const float yaw = side > 0.0f ? 90.0f : -90.0f;
            AddTownHouse(world, t, {x, 0.0f, z + 0.5f * size.x}, {size.x, size.y, size.z},
                         yaw + layout.Range(-4.0f, 4.0f), kClay[layout.Range(0, 4)]);
            z += size.x + layout.Range(1.5f, 7.0f);
        }
    }
}

// Houses across the two short ends, beyond the route's start and end.
void AddEnds(World& world, Transform& t, Random& layout) {
    for (float end : {-1.0f, 1.0f}) {
        float x = -kPlayAreaHalfWidth - 20.0f;
        while (x < kPlayAreaHalfWidth + 20.0f) {
            const Vec3 size{layout.Range(7.0f, 11.0f), layout.Range(3.5f, 8.0f),
                            layout.Range(6.0f, 9.0f)};
            const float z =
                end * (kPlayAreaHalfLength + 8.0f + 0.5f * size.z + layout.Range(0.0f, 6.0f));
            AddTownHouse(world, t, {x + 0.5f * size.x, 0.0f, z}, size,
                         (end > 0.0f ? 0.0f : 180.0f) + layout.Range(-5.0f, 5.0f),
                         kClay[layout.Range(0, 4)]);
            x += size.x + layout.Range(2.0f, 8.0f);
        }
    }
}

void AddOutskirts(World& world, Transform& t, Random& layout) {
    for (int i = 0; i < 12; ++i)
        AddPalm(world, t, ScenerySpot(layout, 2.0f, 5.0f), layout.Range(5.0f, 8.0f),
                layout.Range(0.0f, 360.0f));
    for (int i = 0; i < 10; ++i)
        AddPalm(world, t, ScenerySpot(layout, 30.0f, 60.0f), layout.Range(5.0f, 9.0f),
                layout.Range(0.0f, 360.0f));
    for (int i = 0; i < 16; ++i)
        AddRock(world, t, ScenerySpot(layout, 3.0f, 60.0f), layout.Range(0.8f, 2.6f),
                layout.Range(0.0f, 360.0f), kRock);
    // The war passed through: wrecks and abandoned sandbag posts at the edge.
    for (int i = 0; i < 4; ++i)
        DressCover(world, t, CoverStyle::Wreck, ScenerySpot(layout, 2.5f, 4.0f), {4.2f, 1.4f, 1.9f},
                   layout.Range(0.0f, 360.0f));
    for (int i = 0; i < 4; ++i)
        DressCover(world, t, CoverStyle::Sandbags, ScenerySpot(layout, 2.5f, 4.0f),
                   {layout.Range(2.5f, 4.0f), 0.9f, 0.6f}, layout.Range(0.0f, 360.0f));
    // Power poles along both sides.
    for (int i = -4; i <= 4; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 at{side * (kPlayAreaHalfWidth + 3.0f), 0.0f, 18.0f * static_cast<float>(i)};
            AddProp(world, t, "PowerPole", PrimitiveShape::Cube, at, {0.22f, 7.5f, 0.22f}, kPole);
            AddProp(world, t, "PowerArm", PrimitiveShape::Cube, at + Vec3(0.0f, 6.6f, 0.0f),
                    {0.14f, 0.14f, 1.6f}, kPole);
        }
    }
}

void AddFarLand(World& world, Transform& t, Random& layout) {
    for (int i = 0; i < 14; ++i) {
        const Vec3 at = ScenerySpot(layout, 45.0f, 110.0f);
        const float w = layout.Range(14.0f, 32.0f);
        AddProp(world, t, "Dune" + std::to_string(i), PrimitiveShape::Sphere,
                at - Vec3(0.0f, 3.0f, 0.0f), {w, layout.Range(5.0f, 9.0f), w * 0.6f}, kDune,
                layout.Range(0.0f, 180.0f));
    }
    // Table mountains on the horizon, softened by the haze.
    for (int i = 0; i < 9; ++i) {
        const Vec3 at = ScenerySpot(layout, 150.0f, 230.0f);
        const float w = layout.Range(30.0f, 70.0f);
        const float h = layout.Range(14.0f, 30.0f);
        AddProp(world, t, "Mesa", PrimitiveShape::Cube, at, {w, h, w * 0.7f}, kMesa,
                layout.Range(0.0f, 90.0f));
        AddProp(world, t, "MesaFoot", PrimitiveShape::Cone, at, {w * 1.5f, h * 0.6f, w * 1.2f},
                kRock, layout.Range(0.0f, 90.0f));
    }
}

}  // namespace

void BuildEnvironmentDesert(World& world) {
    GameObject& root = world.CreateObject("Environment_Desert");
    Transform& t = root.transform;
    AddAtmosphere(root);
    AddSun(world, t, 42.0f, 35.0f, {1.0f, 0.90f, 0.74f}, 0.75f, {0.58f, 0.55f, 0.52f});
    // Wide sand around the level's own ground, a little below it so it never
    // shows through the playable surface.
    // It has nothing below it to shadow: kept out of the shadow map, where it
    // would cover every texel.
    AddProp(world, t, "SandPlain", PrimitiveShape::Cube, {0.0f, -0.6f, 0.0f},
            {700.0f, 0.5f, 700.0f}, kSand)
        .GetComponent<MeshRenderer>()
        ->castShadows = false;
    Random layout(kLayoutSeed);
    AddStreet(world, t, layout, -1.0f);
    AddStreet(world, t, layout, 1.0f);
    AddEnds(world, t, layout);
    AddOutskirts(world, t, layout);
    AddFarLand(world, t, layout);
}

}  // namespace fc
