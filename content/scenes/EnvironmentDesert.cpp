#include "content/scenes/EnvironmentDesert.h"

#include <string>

#include "content/scenes/EnvironmentProps.h"
#include "engine/core/World.h"

namespace fc {

namespace {

constexpr uint32_t kLayoutSeed = 1101u;  // fixed: the scenery is the same every run
const Vec4 kSand{0.86f, 0.72f, 0.48f, 1.0f};
const Vec4 kRock{0.55f, 0.40f, 0.30f, 1.0f};
const Vec4 kCactus{0.30f, 0.52f, 0.25f, 1.0f};
const Vec4 kClay{0.78f, 0.58f, 0.40f, 1.0f};
const Vec4 kPalmTrunk{0.45f, 0.32f, 0.20f, 1.0f};
const Vec4 kPalmLeaf{0.25f, 0.55f, 0.20f, 1.0f};

void AddCactus(World& world, Transform& parent, Vec3 at, float height) {
    AddProp(world, parent, "Cactus", PrimitiveShape::Capsule, at, {0.5f, height * 0.5f, 0.5f},
            kCactus);
    AddProp(world, parent, "CactusArm", PrimitiveShape::Capsule,
            at + Vec3(0.5f, height * 0.4f, 0.0f), {0.3f, height * 0.2f, 0.3f}, kCactus);
}

void AddPalm(World& world, Transform& parent, Vec3 at) {
    AddProp(world, parent, "PalmTrunk", PrimitiveShape::Cylinder, at, {0.4f, 3.0f, 0.4f},
            kPalmTrunk);
    for (int i = 0; i < 4; ++i) {
        AddProp(world, parent, "PalmLeaf", PrimitiveShape::Cube, at + Vec3(0.0f, 5.8f, 0.0f),
                {0.6f, 0.15f, 3.2f}, kPalmLeaf, 45.0f * static_cast<float>(i));
    }
}

}  // namespace

void BuildEnvironmentDesert(World& world) {
    GameObject& root = world.CreateObject("Environment_Desert");
    Transform& t = root.transform;
    AddSun(world, t, 35.0f, 30.0f, {1.0f, 0.88f, 0.70f}, 1.15f, {0.42f, 0.36f, 0.30f});
    // Wide sand around the level's own ground, a little below it so it never
    // shows through the playable surface.
    AddProp(world, t, "SandPlain", PrimitiveShape::Cube, {0.0f, -0.6f, 0.0f},
            {400.0f, 0.5f, 400.0f}, kSand);

    Random layout(kLayoutSeed);
    for (int i = 0; i < 14; ++i) {
        Vec3 at = ScenerySpot(layout, 15.0f, 80.0f);
        float w = layout.Range(12.0f, 30.0f);
        AddProp(world, t, "Dune" + std::to_string(i), PrimitiveShape::Sphere,
                at - Vec3(0.0f, 2.0f, 0.0f), {w, layout.Range(4.0f, 8.0f), w * 0.7f}, kSand,
                layout.Range(0.0f, 180.0f));
    }
    for (int i = 0; i < 18; ++i) {
        Vec3 at = ScenerySpot(layout, 6.0f, 40.0f);
        float s = layout.Range(1.0f, 3.5f);
        AddProp(world, t, "Rock" + std::to_string(i), PrimitiveShape::Sphere, at, {s * 1.3f, s, s},
                kRock, layout.Range(0.0f, 180.0f));
    }
    for (int i = 0; i < 10; ++i)
        AddCactus(world, t, ScenerySpot(layout, 5.0f, 30.0f), layout.Range(2.0f, 4.0f));
    for (int i = 0; i < 6; ++i) AddPalm(world, t, ScenerySpot(layout, 10.0f, 35.0f));
    for (int i = 0; i < 5; ++i) {
        Vec3 at = ScenerySpot(layout, 8.0f, 30.0f);
        AddProp(world, t, "RuinWall" + std::to_string(i), PrimitiveShape::Cube, at,
                {layout.Range(4.0f, 9.0f), layout.Range(1.5f, 4.0f), 0.8f}, kClay,
                layout.Range(0.0f, 180.0f));
    }
}

}  // namespace fc
