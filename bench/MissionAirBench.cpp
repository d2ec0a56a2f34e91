// A frame with the air attack busy: a helicopter descending, hovering and
// leaving and a jet on its run, relaunched as soon as they park, over a
// ground collider. Nothing is spawned (no bomb or soldier templates), so
// the allocations counted are the flight's own.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "content/templates/Aircraft.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool AnyOfTypeFlying(const fc::AircraftCR& cr, fc::AircraftType type) {
    for (const fc::Handle<fc::AircraftController>& h : cr.aircraftController) {
        fc::AircraftController* c = h.Get();
        if (c != nullptr && c->type == type && c->GetObject().ActiveSelf()) return true;
    }
    return false;
}

void AirSortieFrame(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    fc::HeadlessDriver driver(world);
    world.AddSystem<fc::PhysicsWorld>();
    fc::GameObject& ground = world.CreateObject("Ground");
    ground.transform.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<fc::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
    fc::GameObject& target = world.CreateObject("Target");
    target.transform.SetPosition({0.0f, 0.0f, 40.0f});
    fc::AirAttackOptions options;
    options.totalForce = 2;
    fc::AircraftCR& cr = fc::BuildAirAttack(world, {target, target}, nullptr, nullptr, options);
    driver.StepFrames(2, kFrame);
    cr.DropSoldiers(1);
    cr.Attack();
    driver.StepFrames(120, kFrame);
    uint64_t frames = 0;
    const uint64_t before = fc::bench::AllocationCount();
    uint64_t launchAllocs = 0;  // relaunches count as spawns, not as flight
    for (auto _ : state) {
        world.Frame(kFrame);
        const uint64_t launchFrom = fc::bench::AllocationCount();
        if (!AnyOfTypeFlying(cr, fc::AircraftType::Heli)) cr.DropSoldiers(1);
        if (!AnyOfTypeFlying(cr, fc::AircraftType::F16)) cr.Attack();
        launchAllocs += fc::bench::AllocationCount() - launchFrom;
        ++frames;
    }
    const uint64_t allocs = fc::bench::AllocationCount() - before - launchAllocs;
    state.counters["allocs"] =
        frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(AirSortieFrame)->Name("Mission/AirSortieFrame");

}  // namespace
