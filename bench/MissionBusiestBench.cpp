// The busiest moment of the test level: twelve soldiers firing at the
// player, the level's helicopter dropping its commandos, a jet bombing and
// three ragdolls settling, with every system of the gameplay scene running.
// Each iteration is one frame of the same four seconds of play; frames in
// which objects appear or go ("spawns and removals") are counted apart.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "bench/GameplayBenchWorld.h"
#include "content/scenes/BuildList.h"
#include "content/scenes/GameSystems.h"
#include "content/templates/EnemySoldier.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/air/AircraftCR.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BusiestFrame(benchmark::State& state) {
    fc::World world;
    fc::HeadlessDriver driver(world);
    fc::GameController* gc = &fc::bench::LoadGameplayScene(world, driver, kFrame);
    gc->fpsPlayer->hitPoints = 1.0e12f;  // the fight goes on for the whole window
    // Walking waves stay out: the twelve below are the soldiers on foot.
    fc::bench::HoldBackWalkingWaves(*gc);
    fc::EnemySoldierTuning tuning;
    tuning.ammoSize = 1000000;  // keep them firing
    static const fc::Template ragdoll = fc::MakeEnemyRagdollTemplate(60.0f);
    static const fc::Template soldier = fc::MakeEnemySoldierTemplate(&ragdoll, tuning);
    fc::Vec3 player = gc->FPSMAIN->transform.Position();
    for (int i = 0; i < 12; ++i) {
        fc::Vec3 at = player + fc::Vec3(-11.0f + 2.0f * static_cast<float>(i), 0.0f, 30.0f);
        fc::GameObject& o = world.Instantiate(soldier, at, fc::EulerRotation({0.0f, 180.0f, 0.0f}));
        o.GetComponent<fc::Kestrion_AIController>()->state = fc::State::FIRE;
    }
    for (int i = 0; i < 3; ++i) {
        fc::Vec3 at = player + fc::Vec3(-4.0f + 4.0f * static_cast<float>(i), 1.5f, 20.0f);
        world.Instantiate(ragdoll, at, fc::IdentityRotation());
    }
    // The level's own helicopter drop starts one second in; a jet run goes with it.
    driver.RunSeconds(1.2, kFrame);
    if (fc::AircraftCR* air = fc::AircraftCR::Instance()) air->Attack();
    driver.RunSeconds(4.5, kFrame);

    uint64_t steadyFrames = 0;
    uint64_t steadyAllocs = 0;
    uint64_t spawnFrames = 0;
    for (auto _ : state) {
        uint64_t created = world.CreatedCount();
        uint64_t removals = world.RemovalRequestCount();
        uint64_t before = fc::bench::AllocationCount();
        world.Frame(kFrame);
        uint64_t allocs = fc::bench::AllocationCount() - before;
        if (world.CreatedCount() == created && world.RemovalRequestCount() == removals) {
            ++steadyFrames;
            steadyAllocs += allocs;
        } else {
            ++spawnFrames;
        }
    }
    state.counters["allocs"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["spawnFrames"] = static_cast<double>(spawnFrames);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    std::vector<fc::Kestrion_AIController*> soldiers;
    world.FindAll(soldiers);
    state.counters["soldiers"] = static_cast<double>(soldiers.size());
}
BENCHMARK(BusiestFrame)->Name("Mission/BusiestFrame")->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace
