// Twelve enemy soldiers from the game's template firing at a player from
// their positions: their routines, shot rays, aiming, muzzle routines and
// pose drivers, with physics, navigation and audio stepping.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "content/templates/EnemySoldier.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/Kestrion_WavesPoint.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BuildBattlefield(fc::World& world) {
    fc::GameObject& ground = world.CreateObject("Ground");
    fc::GameObject& floor = world.CreateObject("Floor", &ground.transform);
    floor.transform.SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<fc::BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    ground.AddComponent<fc::NavMeshSurface>();
    fc::GameController& gc = world.CreateObject("GameController").AddComponent<fc::GameController>();
    fc::GameObject& levelObject = world.CreateObject("Level");
    fc::LevelHandler& level = levelObject.AddComponent<fc::LevelHandler>();
    gc.currentLevel = level;
    fc::GameObject& wavesObject = world.CreateObject("Waves", &levelObject.transform);
    wavesObject.SetActive(false);
    fc::WavesManager& waves = wavesObject.AddComponent<fc::WavesManager>();
    waves.wavesEnemy = {12};
    waves.currentWave = 1;
    level.currentWaveManager = waves;
    wavesObject.SetActive(true);
    fc::GameObject& player = world.CreateObject("Player");
    player.tag = "Player";
    player.transform.SetPosition({0.0f, 0.0f, 20.0f});
    fc::BoxCollider& box = player.AddComponent<fc::BoxCollider>();
    box.size = {0.6f, 1.8f, 0.6f};
    box.center = {0.0f, 0.9f, 0.0f};
    fc::KitPlayer& kit = player.AddComponent<fc::KitPlayer>();
    kit.hitPoints = 1e12f;
    fc::GameObject& head = world.CreateObject("Head", &player.transform);
    head.transform.SetLocalPosition({0.0f, 1.6f, 0.0f});
    gc.fpsPlayer = kit;
    gc.playerHead = head;
}

void TwelveSoldiersFiring(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::Kestrion_SoundController::ResetForNewRun();
    fc::World world;
    fc::HeadlessDriver driver(world);
    fc::AudioSettings silent;
    silent.output = fc::AudioOutput::Silent;
    world.AddSystem<fc::AudioSystem>(world, silent);
    world.AddSystem<fc::PhysicsWorld>();
    world.AddSystem<fc::NavigationSystem>(world);
    BuildBattlefield(world);
    fc::EnemySoldierTuning tuning;
    tuning.fireRate = 0.2f;
    tuning.reloadTime = 0.5f;
    tuning.ammoSize = 1000000;  // keep them firing
    const fc::Template ragdoll = fc::MakeEnemyRagdollTemplate();
    const fc::Template soldier = fc::MakeEnemySoldierTemplate(&ragdoll, tuning);
    std::vector<fc::Kestrion_AIController*> soldiers;
    for (int i = 0; i < 12; ++i) {
        const float x = -11.0f + 2.0f * static_cast<float>(i);
        fc::GameObject& o = world.Instantiate(soldier, {x, 0.0f, 0.0f}, fc::IdentityRotation());
        soldiers.push_back(o.GetComponent<fc::Kestrion_AIController>());
        soldiers.back()->state = fc::State::FIRE;
    }
    driver.RunSeconds(3.0, kFrame);  // every soldier firing, shot routines warm
    int shotsBefore = 0;
    for (const fc::Kestrion_AIController* ai : soldiers) shotsBefore += ai->currentAmmo;
    uint64_t frames = 0;
    const uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        world.Frame(kFrame);
        ++frames;
    }
    const uint64_t allocs = fc::bench::AllocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(frames);
    int shots = -shotsBefore;
    for (const fc::Kestrion_AIController* ai : soldiers) shots += ai->currentAmmo;
    state.counters["shotsPerFrame"] = static_cast<double>(shots) / static_cast<double>(frames);
}
BENCHMARK(TwelveSoldiersFiring)->Name("Enemies/TwelveSoldiersFiring")->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
