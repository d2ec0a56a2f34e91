// Navigation costs: building the mesh of a 100 x 100 m level, and one crowd
// step of 30 agents crossing it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace {

// A 100 x 100 m yard: ground, 12 closed buildings, 60 low cover blocks and
// 4 ramps up onto raised platforms.
void AddYard(fc::NavGeometry& g) {
    g.AddQuad(fc::Vec3(0.0f), fc::Vec2(100.0f, 100.0f));
    for (int i = 0; i < 12; ++i) {
        // Columns at x = -36, -12, 12 and 36, rows at z = -30, 0 and 30. With 8 x 6 m footprints
        // this leaves 16 m between neighbours along x and 24 m along z. The y of 2 is half the 4 m
        // height, which puts the base on the ground.
        float x = -36.0f + 24.0f * static_cast<float>(i % 4);
        float z = -30.0f + 30.0f * static_cast<float>(i / 4);
        g.AddBox(fc::Vec3(x, 2.0f, z), fc::Vec3(8.0f, 4.0f, 6.0f));
    }
    for (int i = 0; i < 60; ++i) {
        float x = -45.0f + 9.0f * static_cast<float>(i % 10) + 3.0f;
        float z = -42.0f + 15.0f * static_cast<float>(i / 10) + 7.0f;
        // Odd blocks are turned by swapping the x and z sizes, so the long side lies across the
        // way in both directions.
        g.AddBox(fc::Vec3(x, 0.6f, z), fc::Vec3(i % 2 == 0 ? 3.0f : 1.0f, 1.2f, i % 2 == 0 ? 1.0f : 3.0f));
    }
    for (int i = 0; i < 4; ++i) {
        float x = -30.0f + 20.0f * static_cast<float>(i);
        g.AddBox(fc::Vec3(x, 0.75f, 45.0f), fc::Vec3(6.0f, 1.5f, 6.0f));
        // Two triangles form one slope from the ground at z = 38 to 1.5 m at z = 42, exactly the
        // front top edge of the platform (45 - 3). A change to the platform's size or place has to
        // be made here too.
        g.AddTriangle(fc::Vec3(x - 3, 0, 38), fc::Vec3(x + 3, 0, 38), fc::Vec3(x + 3, 1.5f, 42));
        g.AddTriangle(fc::Vec3(x - 3, 0, 38), fc::Vec3(x + 3, 1.5f, 42), fc::Vec3(x - 3, 1.5f, 42));
    }
}

void Build100m(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    fc::GameObject& level = world.CreateObject("Yard");
    AddYard(level.AddComponent<fc::NavGeometry>());
    std::vector<fc::Vec3> vertices;
    std::vector<int32_t> indices;
    // Collected once, before the loop, so the timing covers the build alone.
    fc::NavMesh::CollectGeometry(level, vertices, indices);
    fc::NavMeshSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = fc::NavMesh::Build(vertices, indices, settings, error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            break;
        }
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(Build100m)->Name("Nav/Build100m")->Unit(benchmark::kMillisecond);

// k picks one of 30 spots, 8 to a row. Agent 2 in round 1 gives (14 + 13) % 30 = 27, column 3 of
// row 3: x = -6, z = -2.5. As 7 and 13 share no factor with 30, the 30 agents get different spots
// in any one round, and an agent sees all spots before one repeats.
fc::Vec3 Goal(int agent, int round) {
    // Spots spread over the yard's open lanes, visited in a different order per agent.
    int k = (agent * 7 + round * 13) % 30;
    return fc::Vec3(-42.0f + 12.0f * static_cast<float>(k % 8), 0.0f, -48.0f + 15.0f * static_cast<float>(k / 8) + 0.5f);
}

void Crowd30(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    auto& nav = world.AddSystem<fc::NavigationSystem>(world);
    fc::GameObject& level = world.CreateObject("Yard");
    AddYard(level.AddComponent<fc::NavGeometry>());
    level.AddComponent<fc::NavMeshSurface>();
    std::vector<fc::NavAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        fc::GameObject& o = world.CreateObject("Soldier");
        // Starts come from round 1 while the first targets come from round 0, so no agent starts
        // on its own goal.
        o.transform.SetPosition(Goal(i, 1));
        auto& a = o.AddComponent<fc::NavAgent>();
        a.stoppingDistance = 0.5f;
        agents.push_back(&a);
    }
    std::vector<int> round(agents.size(), 0);
    auto retarget = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            fc::NavAgent& a = *agents[i];
            // The 1 m threshold lies above the 0.5 m stopping distance: an agent gets its next
            // goal before it brakes to a halt, which keeps the crowd moving.
            if (a.HasPath() && a.RemainingDistance() > 1.0f) continue;
            // Without this, a waiting agent would ask again each frame and use up a round each
            // time.
            if (a.PathPending()) continue;
            a.SetDestination(Goal(static_cast<int>(i), round[i]++));
        }
    };
    retarget();
    // One second of lead-in, so the first path requests and the start from rest stay out of the
    // time and the allocation count.
    for (int i = 0; i < 60; ++i) nav.Step(1.0f / 60.0f);
    uint64_t steps = 0;
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        retarget();  // the game reads every agent's remaining distance each frame
        nav.Step(1.0f / 60.0f);
        ++steps;
    }
    uint64_t allocs = fc::bench::AllocationCount() - before;
    int moving = 0;
    for (fc::NavAgent* a : agents) moving += glm::length(a->Velocity()) > 0.1f ? 1 : 0;
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["moving"] = moving;
}
BENCHMARK(Crowd30)->Name("Nav/Crowd30")->Unit(benchmark::kMicrosecond);

}  // namespace
