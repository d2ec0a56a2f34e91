// A frame of a mission on the test level: the player running its route,
// 20 soldier-like objects walking between positions, physics, navigation,
// audio and every component of the gameplay scene.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/AllocCounter.h"
#include "bench/GameplayBenchWorld.h"
#include "content/scenes/BuildList.h"
#include "content/scenes/GameSystems.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/air/AircraftCR.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"
#include "game/player/InputControl.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Walks back and forth between two points, as a soldier changing cover does.
class Pacer : public fc::Component {
public:
    fc::Vec3 a{0.0f}, b{0.0f};

protected:
    void OnStart() override { Target(b); }
    void OnUpdate() override {
        fc::NavAgent* agent = agent_.Get();
        if (agent != nullptr && agent->HasPath() && agent->RemainingDistance() < 0.5f) {
            towardsB_ = !towardsB_;
            Target(towardsB_ ? b : a);
        }
    }

private:
    void Target(fc::Vec3 p) {
        if (!agent_) agent_ = GetObject().GetComponent<fc::NavAgent>();
        if (fc::NavAgent* agent = agent_.Get()) agent->SetDestination(p);
    }
    fc::Handle<fc::NavAgent> agent_;
    bool towardsB_ = true;
};

void TestLevelFrame(benchmark::State& state) {
    fc::World world;
    fc::HeadlessDriver driver(world);
    fc::GameController& gc = fc::bench::LoadGameplayScene(world, driver, kFrame);
    // The stand-ins below are the soldiers: no wave or aircraft brings more, so
    // the measured frames are steady ones (spawns are not what this case times).
    if (fc::AircraftCR* air = fc::AircraftCR::Instance()) world.Destroy(air->GetObject());
    fc::bench::HoldBackWalkingWaves(gc);
    driver.RunSeconds(1.5, kFrame);  // the route has started
    for (int i = 0; i < 20; ++i) {
        fc::GameObject& soldier = world.CreateObject("Soldier");
        float x = -12.0f + 1.2f * static_cast<float>(i);
        soldier.transform.SetPosition({x, 0.0f, 40.0f});
        fc::RigidBody& body = soldier.AddComponent<fc::RigidBody>();
        body.isKinematic = true;
        soldier.AddComponent<fc::CapsuleCollider>();
        soldier.AddComponent<fc::NavAgent>().speed = 3.0f;
        Pacer& pacer = soldier.AddComponent<Pacer>();
        pacer.a = {x, 0.0f, 40.0f};
        pacer.b = {x, 0.0f, 55.0f};
    }
    // Everything started and moving, the player settled at its first cover
    // point, and the per-system lists grown to their working size.
    driver.RunSeconds(6.0, kFrame);
    // Measure while the player runs on to its next cover point.
    fc::InputControl* input = gc.inputControl.Get();
    input->NextDestination();
    driver.StepFrames(10, kFrame);
    uint64_t frames = 0;
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        world.Frame(kFrame);
        ++frames;
    }
    uint64_t allocs = fc::bench::AllocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["playerState"] = static_cast<double>(input->playerState);
}
BENCHMARK(TestLevelFrame)->Name("Mission/TestLevelFrame")->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
