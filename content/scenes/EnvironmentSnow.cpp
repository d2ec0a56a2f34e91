#include "content/scenes/EnvironmentSnow.h"

#include <string>

#include "content/scenes/EnvironmentProps.h"
#include "engine/core/World.h"

namespace fc {

namespace {

constexpr uint32_t kLayoutSeed = 2203u;  // fixed: the scenery is the same every run
const Vec4 kSnow{0.93f, 0.95f, 0.98f, 1.0f};
const Vec4 kPine{0.13f, 0.32f, 0.22f, 1.0f};
const Vec4 kBark{0.35f, 0.25f, 0.18f, 1.0f};
const Vec4 kIce{0.62f, 0.78f, 0.90f, 1.0f};
const Vec4 kHutWall{0.50f, 0.36f, 0.26f, 1.0f};
const Vec4 kHutRoof{0.85f, 0.88f, 0.92f, 1.0f};

void AddPine(World& world, Transform& parent, Vec3 at, float height) {
    AddProp(world, parent, "PineTrunk", PrimitiveShape::Cylinder, at, {0.4f, height * 0.1f, 0.4f},
            kBark);
    for (int tier = 0; tier < 3; ++tier) {
        float f = static_cast<float>(tier);
        float width = height * (0.55f - 0.13f * f);
        AddProp(world, parent, "PineTier", PrimitiveShape::Cone,
                at + Vec3(0.0f, height * (0.18f + 0.25f * f), 0.0f), {width, height * 0.4f, width},
                kPine);
    }
}

void AddHut(World& world, Transform& parent, Vec3 at, float yaw) {
    AddProp(world, parent, "HutWalls", PrimitiveShape::Cube, at, {5.0f, 2.6f, 4.0f}, kHutWall, yaw);
    AddProp(world, parent, "HutRoof", PrimitiveShape::Cone, at + Vec3(0.0f, 2.6f, 0.0f),
            {6.5f, 2.0f, 5.5f}, kHutRoof, yaw);
}

}  // namespace

void BuildEnvironmentSnow(World& world) {
    GameObject& root = world.CreateObject("Environment_Snow");
    Transform& t = root.transform;
    AddSun(world, t, 25.0f, -40.0f, {0.85f, 0.90f, 1.0f}, 0.95f, {0.40f, 0.45f, 0.55f});
    AddProp(world, t, "SnowPlain", PrimitiveShape::Cube, {0.0f, -0.6f, 0.0f},
            {400.0f, 0.5f, 400.0f}, kSnow);

    Random layout(kLayoutSeed);
    for (int i = 0; i < 30; ++i)
        AddPine(world, t, ScenerySpot(layout, 5.0f, 60.0f), layout.Range(6.0f, 12.0f));
    for (int i = 0; i < 12; ++i) {
        Vec3 at = ScenerySpot(layout, 8.0f, 60.0f);
        float w = layout.Range(6.0f, 16.0f);
        AddProp(world, t, "Drift" + std::to_string(i), PrimitiveShape::Sphere,
                at - Vec3(0.0f, 1.0f, 0.0f), {w, layout.Range(2.0f, 4.0f), w * 0.6f}, kSnow,
                layout.Range(0.0f, 180.0f));
    }
    for (int i = 0; i < 10; ++i) {
        float s = layout.Range(1.0f, 3.0f);
        AddProp(world, t, "IceRock" + std::to_string(i), PrimitiveShape::Cube,
                ScenerySpot(layout, 6.0f, 40.0f), {s, s * 1.4f, s}, kIce,
                layout.Range(0.0f, 90.0f));
    }
    for (int i = 0; i < 4; ++i)
        AddHut(world, t, ScenerySpot(layout, 10.0f, 30.0f), layout.Range(0.0f, 180.0f));
}

}  // namespace fc
