// Engine core frame costs: many components and waiting routines, and the
// heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Times World::Frame when the components have next to nothing to do: an empty update, and one
// coroutine each that starts, then sits in a very long wait. What remains is the engine's own cost
// of visiting them. Populate makes the objects and steps three frames, so start-up is over before
// either case begins its timed loop.
class Idle : public fc::Component {
public:
    bool withRoutine = true;
    fc::Routine Wait() {
        for (;;) {
            // A million seconds is 60 million frames of 1/60 s, so the routines stay waiting
            // throughout the measured loop.
            co_await fc::WaitSeconds{1.0e6f};
        }
    }

protected:
    void OnStart() override {
        if (withRoutine) (void)StartRoutine(Wait());
    }
    void OnUpdate() override {}
};

void Populate(fc::World& world, int count) {
    for (int i = 0; i < count; ++i) world.CreateObject("Idle").AddComponent<Idle>();
    fc::HeadlessDriver(world).StepFrames(3, 1.0f / 60.0f);
}

void Frame10kComponents10kRoutines(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    Populate(world, 10000);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["routines"] = static_cast<double>(world.Routines().RunningCount());
}
BENCHMARK(Frame10kComponents10kRoutines)->Name("Engine/Frame10kComponents10kRoutines")
    ->Unit(benchmark::kMicrosecond);

void SteadyFrame(benchmark::State& state) {
    fc::Log::SetEcho(false);
    fc::World world;
    Populate(world, 1000);
    uint64_t frames = 0;
    // Read after Populate, so creating and starting the objects is not charged to the frames.
    uint64_t before = fc::bench::AllocationCount();
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    uint64_t allocs = fc::bench::AllocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(SteadyFrame)->Name("Engine/SteadyFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
