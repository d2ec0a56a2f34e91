// Render/Offscreen500Primitives: one frame of 500 lit primitives with the
// sun's shadow map and fog, 1280x720 through the offscreen video
// driver, timed until the picture is finished. The props are mixed as in a
// level of this game: mostly boxes (walls, crates, cover), then barrels,
// soldiers' capsules, spheres and cones. Render/Offscreen500PrimitivesEvenMix
// draws the same field with every shape equally often (more round shapes,
// so more triangles). Both are skipped when no OpenGL context can be made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "bench/OffscreenContext.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace {

enum class Mix { Level, Even };

fc::PrimitiveShape ShapeFor(int i, Mix mix) {
    const fc::PrimitiveShape even[] = {fc::PrimitiveShape::Cube, fc::PrimitiveShape::Sphere,
                                       fc::PrimitiveShape::Capsule, fc::PrimitiveShape::Cylinder,
                                       fc::PrimitiveShape::Cone};
    if (mix == Mix::Even) return even[i % 5];
    int k = i % 20;  // of every 20: 12 boxes, 3 barrels, 2 capsules, 2 spheres, 1 cone
    if (k < 12) return fc::PrimitiveShape::Cube;
    if (k < 15) return fc::PrimitiveShape::Cylinder;
    if (k < 17) return fc::PrimitiveShape::Capsule;
    if (k < 19) return fc::PrimitiveShape::Sphere;
    return fc::PrimitiveShape::Cone;
}

void BuildField(fc::World& world, Mix mix) {
    fc::GameObject& eye = world.CreateObject("Camera");
    eye.transform.SetPosition({0, 9, -14});
    eye.transform.SetLocalEulerAngles({28, 0, 0});
    eye.AddComponent<fc::Camera>().fogEnabled = true;
    world.CreateObject("Sun").transform.SetLocalEulerAngles({50, 30, 0});
    world.FindObject("Sun")->AddComponent<fc::DirectionalLight>();

    // The floor receives shadows but casts none, as level floors are set up.
    fc::GameObject& ground = world.CreateObject("Ground");
    ground.transform.SetLocalScale({4, 1, 4});
    ground.AddComponent<fc::MeshRenderer>(fc::PrimitiveShape::Plane, fc::Vec4(0.45f, 0.5f, 0.4f, 1))
        .castShadows = false;
    // 499 more: a 25 x 20 field, 1.4 m apart.
    for (int i = 0; i < 499; ++i) {
        int col = i % 25, row = i / 25;
        fc::GameObject& o = world.CreateObject("Prop");
        o.transform.SetPosition({(col - 12) * 1.4f, 0.6f, row * 1.4f - 6.0f});
        o.transform.SetLocalScale(fc::Vec3(0.8f));
        fc::Vec4 color(0.3f + 0.7f * (col % 3) / 2.0f, 0.3f + 0.7f * (row % 4) / 3.0f, 0.5f, 1.0f);
        o.AddComponent<fc::MeshRenderer>(ShapeFor(i, mix), color);
    }
}

void RunField(benchmark::State& state, Mix mix) {
    fc::bench::OffscreenContext context;
    if (!context.Open(state)) return;
    fc::Window* window = context.window.get();
    std::unique_ptr<fc::GlRenderer> gl = std::move(context.renderer);
    {
        fc::World world;
        auto& render = world.AddSystem<fc::RenderSystem>(std::move(gl));
        render.SetTargetSize(1280, 720);
        BuildField(world, mix);
        for (int i = 0; i < 3; ++i) {  // warm up: uploads and shader variants
            render.Render();
            render.Backend().Finish();
        }
        uint64_t allocationsBefore = fc::bench::AllocationCount();
        for (auto _ : state) {
            render.Render();
            render.Backend().Finish();
            window->Present();
        }
        state.counters["allocsPerFrame"] =
            static_cast<double>(fc::bench::AllocationCount() - allocationsBefore) /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const fc::RenderFrame& f = render.LastFrame();
        state.counters["visible"] = static_cast<double>(f.instances.size());
        state.counters["casters"] = static_cast<double>(f.shadowInstances.size());
        state.counters["drawCalls"] = render.Backend().DrawCalls();
        double triangles = 0;
        for (const fc::MeshBatch& b : f.batches) {
            triangles += b.instanceCount * fc::PrimitiveMeshes::Get(b.shape, b.lod).indices.size() / 3.0;
        }
        for (const fc::MeshBatch& b : f.shadowBatches) {
            triangles += b.instanceCount * fc::PrimitiveMeshes::GetShadowCaster(b.shape).indices.size() / 3.0;
        }
        state.counters["triangles"] = triangles;
    }
}

}  // namespace

void BM_Offscreen500Primitives(benchmark::State& state) { RunField(state, Mix::Level); }
void BM_Offscreen500PrimitivesEvenMix(benchmark::State& state) { RunField(state, Mix::Even); }

BENCHMARK(BM_Offscreen500Primitives)
    ->Name("Render/Offscreen500Primitives")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Offscreen500PrimitivesEvenMix)
    ->Name("Render/Offscreen500PrimitivesEvenMix")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
