// Enemy soldiers from the game's template firing at a player from their
// positions: their routines, shot rays, aiming, muzzle routines and pose
// drivers, with physics, navigation and audio stepping. Twelve with fast
// shots (Enemies/), and 10, 30 or 100 of the shipped tuning with a tenth of
// them killed into ragdolls (Mission/Soldiers/N, timed by the thread's CPU
// time; us_per_soldier is the mean frame over N).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/FrameTimes.h"
#include "content/templates/EnemySoldier.h"
#include "content/templates/EnemySoldierTuning.h"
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
#include "game/enemies/Kestrion_RagdollManager.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/Kestrion_WavesPoint.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The engine systems a fight needs (silent audio, physics, navigation) and
// flat ground with its navigation mesh.
void BuildBattlefield(fc::World& world) {
    fc::AudioSettings silent;
    silent.output = fc::AudioOutput::Silent;
    world.AddSystem<fc::AudioSystem>(world, silent);
    world.AddSystem<fc::PhysicsWorld>();
    world.AddSystem<fc::NavigationSystem>(world);
    fc::GameObject& ground = world.CreateObject("Ground");
    fc::GameObject& floor = world.CreateObject("Floor", &ground.transform);
    floor.transform.SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<fc::BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    ground.AddComponent<fc::NavMeshSurface>();
    fc::GameController& gc =
        world.CreateObject("GameController").AddComponent<fc::GameController>();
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
BENCHMARK(TwelveSoldiersFiring)
    ->Name("Enemies/TwelveSoldiersFiring")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// N soldiers of the game's own template and tuning (their clips made
// endless) firing at the player from ranks of ten, 2 m apart, a tenth of
// them killed into ragdolls at even steps of the window, as the player's
// head shots would. The kill is timed with the frame it lands in.
constexpr int kSoldierWindow = 240;

void SoldiersFiring(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::Kestrion_SoundController::ResetForNewRun();
    const int count = static_cast<int>(state.range(0));
    fc::World world;
    fc::HeadlessDriver driver(world);
    BuildBattlefield(world);
    fc::EnemySoldierTuning tuning = fc::LoadEnemySoldierTuningOrDefaults(
        std::string(FC_CONTENT_DIR) + "/data/enemy_soldier.json");
    tuning.ammoSize = 1000000;  // keep them firing
    const fc::Template ragdoll = fc::MakeEnemyRagdollTemplate(60.0f);
    const fc::Template soldier = fc::MakeEnemySoldierTemplate(&ragdoll, tuning);
    std::vector<fc::Handle<fc::Kestrion_AIController>> soldiers;
    for (int i = 0; i < count; ++i) {
        const fc::Vec3 at(-9.0f + 2.0f * static_cast<float>(i % 10), 0.0f,
                          -2.0f * static_cast<float>(i / 10));
        fc::GameObject& o = world.Instantiate(soldier, at, fc::IdentityRotation());
        fc::Kestrion_AIController* ai = o.GetComponent<fc::Kestrion_AIController>();
        ai->state = fc::State::FIRE;
        soldiers.emplace_back(*ai);
    }
    driver.RunSeconds(3.0, kFrame);  // every soldier firing, shot routines warm
    const int kills = std::max(1, count / 10);
    const int killStep = kSoldierWindow / (kills + 1);
    int killed = 0;
    int frame = 0;
    double spent = 0.0;
    for (auto _ : state) {
        const double start = fc::bench::ThreadSeconds();
        if (killed < kills && frame == killStep * (killed + 1)) {
            if (fc::Kestrion_AIController* ai = soldiers[static_cast<size_t>(killed)].Get()) {
                ai->OnHit(1000.0f, fc::BodyParts::Head);
            }
            ++killed;
        }
        world.Frame(kFrame);
        const double seconds = fc::bench::ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        spent += seconds;
        ++frame;
    }
    int dead = 0;
    for (const auto& h : soldiers) dead += (h.Get() == nullptr || h->life.isDead) ? 1 : 0;
    std::vector<fc::Kestrion_RagdollManager*> ragdolls;
    world.FindAll(ragdolls);
    if (dead < kills || static_cast<int>(ragdolls.size()) < kills) {
        state.SkipWithError("the window lacks its killed soldiers and their ragdolls");
        return;
    }
    state.counters["us_per_soldier"] =
        spent * 1.0e6 / static_cast<double>(frame) / static_cast<double>(count);
    state.counters["killed"] = dead;
}
BENCHMARK(SoldiersFiring)
    ->Name("Mission/Soldiers")
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->ArgName("")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSoldierWindow)
    ->UseManualTime();

}  // namespace
