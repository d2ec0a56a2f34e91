#pragma once
// A world with a navigation system and a small test level:
//   a 40 x 40 m ground centred on the origin (edges at +-20 on x and z),
//   a wall across x = 0 from z = -6 to z = 6 (so a walk from x < 0 to x > 0
//   near z = 0 must go round it), and a closed 4 x 4 m room centred on (12, 0, 12).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace fc::test {

constexpr float kFrame = 1.0f / 60.0f;
inline const Vec3 kRoomCenter{12.0f, 0.0f, 12.0f};

inline void AddTestLevel(NavGeometry& g) {
    g.AddQuad(Vec3(0.0f), Vec2(40.0f, 40.0f));
    g.AddBox(Vec3(0.0f, 1.5f, 0.0f), Vec3(0.4f, 3.0f, 12.0f));
    const float half = 2.0f, t = 0.3f, h = 3.0f;
    const Vec3 c = kRoomCenter;
    g.AddBox(c + Vec3(0.0f, h / 2, half + t / 2), Vec3(2 * half + 2 * t, h, t));
    g.AddBox(c + Vec3(0.0f, h / 2, -half - t / 2), Vec3(2 * half + 2 * t, h, t));
    g.AddBox(c + Vec3(half + t / 2, h / 2, 0.0f), Vec3(t, h, 2 * half));
    g.AddBox(c + Vec3(-half - t / 2, h / 2, 0.0f), Vec3(t, h, 2 * half));
}

// A 100 x 100 m yard with 12 closed buildings and 60 low cover blocks: paths
// across it run through a few hundred polygons.
inline void AddYard(NavGeometry& g) {
    g.AddQuad(Vec3(0.0f), Vec2(100.0f, 100.0f));
    for (int i = 0; i < 12; ++i) {
        g.AddBox(Vec3(-36.0f + 24.0f * static_cast<float>(i % 4), 2.0f, -30.0f + 30.0f * static_cast<float>(i / 4)),
                 Vec3(8.0f, 4.0f, 6.0f));
    }
    for (int i = 0; i < 60; ++i) {
        Vec3 size = i % 2 == 0 ? Vec3(3.0f, 1.2f, 1.0f) : Vec3(1.0f, 1.2f, 3.0f);
        g.AddBox(Vec3(-42.0f + 9.0f * static_cast<float>(i % 10), 0.6f, -35.0f + 15.0f * static_cast<float>(i / 10)),
                 size);
    }
}

class NavWorld : public ::testing::Test {
protected:
    NavWorld() { Log::SetEcho(false); }

    GameObject& MakeLevel(const std::function<void(NavGeometry&)>& shape = AddTestLevel) {
        GameObject& level = world.CreateObject("Level");
        shape(level.AddComponent<NavGeometry>());
        level.AddComponent<NavMeshSurface>();
        return level;
    }
    NavAgent& MakeAgent(Vec3 position, const char* name = "Agent") {
        GameObject& o = world.CreateObject(name);
        o.transform.SetPosition(position);
        return o.AddComponent<NavAgent>();
    }
    // Runs frames until `done` holds; returns the frames run, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            driver.StepFrames(1, kFrame);
            if (done()) return i;
        }
        return -1;
    }
    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    World world;
    NavigationSystem& nav = world.AddSystem<NavigationSystem>(world);
    HeadlessDriver driver{world};
};

}  // namespace fc::test
