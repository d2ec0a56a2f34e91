// A steady frame (nothing created, removed or started) allocates nothing.
// This binary counts allocations with the benchmark's global operator new.
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

class Busy : public Component {
public:
    int frames = 0;
    Routine Wait() {
        for (;;) {
            co_await WaitSeconds{1000.0f};
        }
    }
    Routine Tick() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }

protected:
    void OnStart() override {
        (void)StartRoutine(Wait());
        (void)StartRoutine(Tick());
        CallAfter(1000.0f, [] {});
    }
    void OnUpdate() override { GetTransform().SetPosition(GetTransform().Position() + kUp); }
};

TEST(SteadyFrameAllocTest, SteadyFramesAllocateNothing) {
    Log::SetEcho(false);
    World world;
    HeadlessDriver driver(world);
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateObject("Busy");
        o.AddComponent<Busy>();
        world.CreateObject("Child", &o.transform);
    }
    driver.StepFrames(3, 1.0f / 60.0f);  // starts, first routine steps, lists settle
    uint64_t before = fc::bench::AllocationCount();
    driver.StepFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(fc::bench::AllocationCount() - before, 0u);
    EXPECT_EQ(world.FindFirst<Busy>()->frames, 123);
}

}  // namespace
}  // namespace fc::test
