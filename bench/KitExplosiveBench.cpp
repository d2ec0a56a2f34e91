// One blast of the kit's explosive among a squad: 12 soldiers of three
// body-part colliders each plus 8 loose boxes within the radius: the overlap,
// a line-of-sight ray per collider it acts on, the one receiver call, the pushes.
// Counter `allocs`: heap allocations per blast (the scratch lists are
// reserved on start, so a blast without effects allocates nothing).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocCounter.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/kit/KitExplosive.h"
#include "game/mission/GameVocabulary.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void AddSoldier(fc::World& world, fc::Vec3 at) {
    fc::GameObject& root = world.CreateObject("Soldier");
    root.transform.SetPosition(at);
    auto& ai = root.AddComponent<fc::Kestrion_AIController>();
    ai.enemyType = fc::Kestrion_AIController::Type::SkyDiver;
    ai.life.health = ai.life.currentHealth = 1e9f;  // the squad outlives every blast
    for (float y : {0.5f, 1.2f, 1.7f}) {
        fc::GameObject& part = world.CreateObject("Part", &root.transform);
        part.transform.SetLocalPosition({0.0f, y, 0.0f});
        part.SetLayer(fc::kEnemyBodyPartLayer);
        part.AddComponent<fc::BoxCollider>().size = {0.4f, 0.4f, 0.3f};
        part.AddComponent<fc::Kestrion_DamageManager>().bodyPart = fc::BodyParts::Body;
    }
}

void KitExplosiveBlast(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    world.MakeCurrent();
    fc::PhysicsWorld& physics = world.AddSystem<fc::PhysicsWorld>();
    physics.SetGravity(fc::Vec3(0.0f));
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 0.5236f;
        AddSoldier(world, {4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
    }
    for (int i = 0; i < 8; ++i) {
        fc::GameObject& box = world.CreateObject("Box");
        box.transform.SetPosition({static_cast<float>(i) - 3.5f, 0.5f, 6.5f});
        box.AddComponent<fc::BoxCollider>();
        box.AddComponent<fc::RigidBody>().useGravity = false;
    }
    fc::HeadlessDriver driver(world);
    driver.StepFrames(2, kFrame);
    uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fc::GameObject& o = world.CreateObject("Explosive");
        o.transform.SetPosition({0.0f, 1.0f, 0.0f});
        fc::KitExplosive& e = o.AddComponent<fc::KitExplosive>();
        e.radius = 10.0f;
        e.explosionDamage = 50.0f;
        driver.StepFrames(1, kFrame);  // its start reserves the scratch lists
        uint64_t before = fc::bench::AllocationCount();
        state.ResumeTiming();
        e.Detonate();
        state.PauseTiming();
        allocs += fc::bench::AllocationCount() - before;
        driver.StepFrames(1, kFrame);  // removed
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(KitExplosiveBlast)->Name("Kit/ExplosiveBlast")->Unit(benchmark::kMicrosecond);
