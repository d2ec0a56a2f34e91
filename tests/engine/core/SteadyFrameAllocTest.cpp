// A steady frame (nothing created, removed or started) allocates nothing.
// This binary replaces global operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Our new and delete pair malloc with free; the checker cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    long before = gAllocations.load();
    driver.StepFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(world.FindFirst<Busy>()->frames, 123);
}

}  // namespace
}  // namespace fc::test
