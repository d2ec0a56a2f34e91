// Mission 1 played to its end headless by the scripted player, from the
// start-up scene on, as the tests and the scripted runs play it: how many
// seconds of play a wall second simulates.
#include <benchmark/benchmark.h>

#include "bench/FrameTimes.h"
#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/mission/MissionPlay.h"
#include "game/player/AutoPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimitSeconds = 240.0;  // of play; the scripted player wins well within it
constexpr double kSceneWait = 5.0;       // of play, for the gameplay scene to come up

void HeadlessMission(benchmark::State& state) {
    fc::Log::SetEcho(false);
    double simulated = 0.0;
    double spent = 0.0;
    double load = 0.0;
    for (auto _ : state) {
        fc::World world;
        world.MakeCurrent();
        fc::HeadlessDriver driver(world);
        const double start = fc::bench::ThreadSeconds();
        fc::StartGame(world, {.startInMission = true});
        int frames = 0;
        for (; frames * kFrame < kSceneWait && fc::GameController::Instance() == nullptr;
             ++frames) {
            driver.StepFrames(1, kFrame);
        }
        fc::GameController* gc = fc::GameController::Instance();
        if (gc == nullptr || !gc->FPSMAIN) {
            state.SkipWithError("the gameplay scene does not come up");
            return;
        }
        gc->FPSMAIN->AddComponent<fc::AutoPlayer>();
        const double loaded = fc::bench::ThreadSeconds();
        load += loaded - start;
        const fc::MissionPlayResult run = fc::PlayMission(world, kLimitSeconds, kFrame);
        const double seconds = fc::bench::ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        if (run.end != fc::MissionEnd::Complete) {
            state.SkipWithError("the scripted player does not complete mission 1");
            return;
        }
        simulated += static_cast<double>(frames + run.frames) * kFrame;
        spent += seconds;
    }
    state.counters["sim_speed"] = spent > 0.0 ? simulated / spent : 0.0;
    state.counters["load_ms"] = load * 1000.0 / static_cast<double>(state.iterations());
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessMission)
    ->Name("Sim/HeadlessMission")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
