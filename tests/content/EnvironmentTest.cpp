// The environment scenes: a sun and scenery that never reaches the
// playable ground of a level and never collides or feeds navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/EnvironmentDesert.h"
#include "content/scenes/EnvironmentSnow.h"
#include "content/scenes/LevelLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

namespace fc::test {
namespace {

// Horizontal distance from a point to the rectangle |x| <= hx, |z| <= hz (0 inside).
float DistanceToRect(Vec3 p, float hx, float hz) {
    float dx = std::max(std::fabs(p.x) - hx, 0.0f);
    float dz = std::max(std::fabs(p.z) - hz, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

TEST(EnvironmentTest, SceneryStaysOffTheLevelsGround) {
    LevelData level;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath("mission01.json"), level, errors));
    const float hx = level.ground.size.x * 0.5f;
    const float hz = level.ground.size.z * 0.5f;
    struct Case {
        const char* name;
        std::function<void(World&)> build;
    };
    for (const Case& c :
         {Case{"desert", BuildEnvironmentDesert}, Case{"snow", BuildEnvironmentSnow}}) {
        World world;
        world.BeginBuild(world.Scenes().ActiveScene());
        c.build(world);
        world.EndBuild();
        std::vector<DirectionalLight*> suns;
        world.FindAll(suns);
        EXPECT_EQ(suns.size(), 1u) << c.name;
        std::vector<Collider*> colliders;
        world.FindAll(colliders);
        EXPECT_TRUE(colliders.empty()) << c.name << ": scenery has no collision";
        std::vector<MeshRenderer*> meshes;
        world.FindAll(meshes);
        EXPECT_GT(meshes.size(), 30u) << c.name;
        for (const MeshRenderer* m : meshes) {
            EXPECT_FALSE(m->isStatic) << c.name << ": scenery is not navigation geometry";
            const Transform& t = m->GetTransform();
            const Vec3 s = t.LocalScale();
            const float top = t.Position().y + 0.5f * s.y;
            if (top < 0.0f) continue;  // lies beneath the level's ground
            // The footprint's circle (half the diagonal) must stay off the ground.
            const float reach = 0.5f * std::sqrt(s.x * s.x + s.z * s.z);
            EXPECT_GT(DistanceToRect(t.Position(), hx, hz), reach)
                << c.name << ": '" << m->GetObject().name << "' reaches onto the level's ground";
        }
    }
}

}  // namespace
}  // namespace fc::test
