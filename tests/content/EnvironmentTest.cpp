// The environment scenes: a sun, a usable sky and fog, and scenery that
// never reaches the playable ground of a level and never collides or feeds
// navigation; the cover dressing that stays inside the box it dresses; the
// effects that clear themselves away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/EnvironmentDesert.h"
#include "content/scenes/EnvironmentProps.h"
#include "content/scenes/EnvironmentSnow.h"
#include "content/scenes/GameSystems.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/LevelLoader.h"
#include "content/templates/DamageTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Billboard.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/GameController.h"

namespace fc::test {
namespace {

// Horizontal distance from a point to the rectangle |x| <= hx, |z| <= hz (0 inside).
float DistanceToRect(Vec3 p, float hx, float hz) {
    float dx = std::max(std::fabs(p.x) - hx, 0.0f);
    float dz = std::max(std::fabs(p.z) - hz, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Every mission's ground against the scenery of the environment it plays in.
TEST(EnvironmentTest, SceneryStaysOffEveryLevelsGround) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        int buildIndex;
    };
    for (const Case& c :
         {Case{"desert", BuildEnvironmentDesert, 2}, Case{"snow", BuildEnvironmentSnow, 3}}) {
        SCOPED_TRACE(c.name);
        World world;
        world.BeginBuild(world.Scenes().ActiveScene());
        c.build(world);
        world.EndBuild();
        std::vector<DirectionalLight*> suns;
        world.FindAll(suns);
        EXPECT_EQ(suns.size(), 1u);
        std::vector<Atmosphere*> skies;
        world.FindAll(skies);
        ASSERT_EQ(skies.size(), 1u);
        std::string why;
        EXPECT_TRUE(skies[0]->Validate(why)) << why;
        EXPECT_TRUE(skies[0]->fogEnabled);
        std::vector<Collider*> colliders;
        world.FindAll(colliders);
        EXPECT_TRUE(colliders.empty()) << "scenery has no collision";
        std::vector<MeshRenderer*> meshes;
        world.FindAll(meshes);
        EXPECT_GT(meshes.size(), 30u);
        const std::vector<std::string> files = MissionLevelFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            const int mission = static_cast<int>(i) + 1;
            if (GameController::EnvironmentSceneIndex(mission) != c.buildIndex) continue;
            SCOPED_TRACE(files[i]);
            LevelData level;
            std::vector<std::string> errors;
            ASSERT_TRUE(LoadLevelFile(files[i], level, errors));
            const Vec3 centre = level.ground.position;
            const float hx = level.ground.size.x * 0.5f;
            const float hz = level.ground.size.z * 0.5f;
            for (const MeshRenderer* m : meshes) {
                EXPECT_FALSE(m->isStatic) << "scenery is not navigation geometry";
                const Transform& t = m->GetTransform();
                const Vec3 s = t.LocalScale();
                const float top = t.Position().y + 0.5f * s.y;
                if (top < 0.0f) continue;  // lies beneath the level's ground
                // The footprint's circle (half the diagonal) must stay off the ground.
                const float reach = 0.5f * std::sqrt(s.x * s.x + s.z * s.z);
                EXPECT_GT(DistanceToRect(t.Position() - centre, hx, hz), reach)
                    << "'" << m->GetObject().name << "' reaches onto the level's ground";
            }
        }
    }
}

// The corners of a mesh's unit shape (a 1 m box; capsules and cylinders 2 m
// tall) in the dressing's own frame.
void ExtendByMesh(const MeshRenderer& m, const Transform& frame, Vec3& lo, Vec3& hi) {
    const float halfHeight =
        (m.shape == PrimitiveShape::Capsule || m.shape == PrimitiveShape::Cylinder) ? 1.0f : 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{corner & 1 ? 0.5f : -0.5f, corner & 2 ? halfHeight : -halfHeight,
                     corner & 4 ? 0.5f : -0.5f};
        const Vec3 q = frame.InverseTransformPoint(m.GetTransform().TransformPoint(p));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
}

TEST(EnvironmentTest, CoverDressingFillsTheBoxItDressesAndNoMore) {
    const Vec3 size{3.2f, 1.2f, 0.7f};
    for (CoverStyle style :
         {CoverStyle::Sandbags, CoverStyle::Crates, CoverStyle::ConcreteWall, CoverStyle::Wreck}) {
        SCOPED_TRACE(static_cast<int>(style));
        World world;
        world.BeginBuild(world.Scenes().ActiveScene());
        Transform& parent = world.CreateObject("Level").transform;
        GameObject& dressing = DressCover(world, parent, style, {5.0f, 0.0f, -3.0f}, size, 30.0f);
        world.EndBuild();
        std::vector<MeshRenderer*> meshes;
        world.FindAll(meshes);
        ASSERT_FALSE(meshes.empty());
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshRenderer* m : meshes) ExtendByMesh(*m, dressing.transform, lo, hi);
        // A little spill is allowed (rounded bags, a cap's lip, tyres); not more.
        const Vec3 slack = size * 0.12f + Vec3(0.05f);
        EXPECT_GE(lo.x, -0.5f * size.x - slack.x);
        EXPECT_LE(hi.x, 0.5f * size.x + slack.x);
        EXPECT_GE(lo.z, -0.5f * size.z - slack.z);
        EXPECT_LE(hi.z, 0.5f * size.z + slack.z);
        EXPECT_GE(lo.y, -slack.y) << "stands on the ground, not in it";
        EXPECT_LE(hi.y, size.y + slack.y);
        // And it fills the box: no style leaves its cover much lower or shorter.
        EXPECT_GE(hi.y, 0.85f * size.y);
        EXPECT_GE(hi.x - lo.x, 0.85f * size.x);
        std::vector<Collider*> colliders;
        world.FindAll(colliders);
        EXPECT_TRUE(colliders.empty());
    }
}

// Fire, smoke, sparks and flashes remove themselves; nothing drawn is left.
TEST(EnvironmentTest, EffectTemplatesClearThemselvesAway) {
    struct Case {
        const char* name;
        const Template& effect;
        float seconds;  // all gone by then
    };
    for (const Case& c :
         {Case{"explosion", ExplosionEffectTemplate(), 2.6f},
          Case{"shot", ShotEffectTemplate(), 0.15f}, Case{"hit spark", HitSparkTemplate(), 0.5f}}) {
        SCOPED_TRACE(c.name);
        World world;
        AddGameSystems(world);
        world.Instantiate(c.effect, Vec3(0.0f, 1.0f, 0.0f), IdentityRotation());
        world.Frame(0.02f);
        std::vector<Billboard*> glows;
        world.FindAll(glows);
        EXPECT_FALSE(glows.empty()) << "shows something at first";
        for (float t = 0.0f; t < c.seconds; t += 0.02f) world.Frame(0.02f);
        glows.clear();
        world.FindAll(glows);
        std::vector<LineRenderer*> lines;
        world.FindAll(lines);
        EXPECT_TRUE(glows.empty());
        EXPECT_TRUE(lines.empty());
    }
}

}  // namespace
}  // namespace fc::test
