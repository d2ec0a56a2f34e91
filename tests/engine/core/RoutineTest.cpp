// Timed routines and delayed calls: wait lengths, time scale, stopping,
// ownership and side-by-side runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Journals the frame count at which each step of its routines runs.
class Stepper : public Component {
public:
    // Shared by every routine on this component, so the order of entries is the order in which
    // side-by-side routines ran.
    std::vector<std::string> steps;

    // Name is taken by value: the coroutine keeps its own copy across the wait, while a reference
    // to the caller's temporary string would dangle.
    Routine WaitGame(float seconds, std::string name) {
        // Runs inside StartRoutine, before it returns, so a routine started after frame 1 journals
        // "w:begin@1" and not frame 2.
        steps.push_back(name + ":begin@" + std::to_string(GetTime().frameCount));
        co_await WaitSeconds{seconds};
        steps.push_back(name + ":end@" + std::to_string(GetTime().frameCount));
    }
    Routine WaitReal(float seconds, std::string name) {
        co_await WaitRealSeconds{seconds};
        steps.push_back(name + ":end@" + std::to_string(GetTime().frameCount));
    }
    Routine Ticker(std::string name) {
        // Has no end of its own; it runs until it is stopped or its object goes inactive or is
        // destroyed.
        for (;;) {
            steps.push_back(name + "@" + std::to_string(GetTime().frameCount));
            co_await NextFrame{};
        }
    }
    // Restarts itself each frame, as a state machine routine does.
    Routine SelfRestarting(int remaining) {
        steps.push_back("self" + std::to_string(remaining));
        co_await NextFrame{};
        if (remaining > 0) {
            // Stops the very routine that is executing, so its frame has to stay valid until the
            // body returns: the next line still runs and reads `remaining`.
            StopRoutine(self);
            self = StartRoutine(SelfRestarting(remaining - 1));
        }
    }
    // Handle of the current link in the chain. The starter has to store the first one before the
    // next frame, since SelfRestarting reads it after its wait.
    RoutineHandle self;
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        Log::SetEcho(false);
        stepper = &world.CreateObject("S").AddComponent<Stepper>();
        driver.StepFrames(1, 0.1f);  // frame 1: started
    }
    World world;
    // Declared after world because it is built from it; members are initialized in declaration
    // order.
    HeadlessDriver driver{world};
    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, GameWaitEndsInFirstFrameWhereTheTimeHasPassed) {
    struct Case {
        float frame;
        float wait;
        // With 0.3 s frames, three give 0.9 and four give 1.2, so a 1 s wait begun in frame 1 ends
        // in frame 5. A zero wait still takes one frame and ends in frame 2.
        uint64_t endFrame;  // frame count at the end; waits begin in frame 1
    };
    for (const Case& c : {Case{0.1f, 1.0f, 11}, Case{0.25f, 1.0f, 5}, Case{0.3f, 1.0f, 5},
                          Case{1.0f / 60.0f, 1.0f, 61}, Case{0.1f, 0.0f, 2}}) {
        // A fresh world per case, since the fixture's has already counted a frame.
        World w;
        HeadlessDriver d(w);
        Stepper& s = w.CreateObject("S").AddComponent<Stepper>();
        d.StepFrames(1, c.frame);
        RoutineHandle h = s.StartRoutine(s.WaitGame(c.wait, "w"));
        EXPECT_TRUE(h.IsRunning());
        // Enough for the longest case, which ends in frame 61; the spare frames would show a
        // second end.
        d.StepFrames(80, c.frame);
        ASSERT_EQ(s.steps.size(), 2u);
        EXPECT_EQ(s.steps[1], "w:end@" + std::to_string(c.endFrame))
            << "frame " << c.frame << " wait " << c.wait;
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(RoutineTest, GameWaitHoldsAtTimeScaleZeroWhileRealWaitRuns) {
    (void)stepper->StartRoutine(stepper->WaitGame(0.5f, "game"));
    (void)stepper->StartRoutine(stepper->WaitReal(0.5f, "real"));
    world.SetTimeScale(0.0f);
    driver.StepFrames(10, 0.1f);
    // Five real steps of 0.1 s end the real wait in frame 6. WaitReal journals no begin.
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"game:begin@1", "real:end@6"}));
    world.SetTimeScale(1.0f);
    driver.StepFrames(5, 0.1f);
    // Frames 2 to 11 added no game time, so the full 0.5 s is counted from there: 11 + 5 = 16.
    EXPECT_EQ(stepper->steps.back(), "game:end@16");
}

TEST_F(RoutineTest, StopRestartAndSideBySide) {
    RoutineHandle a = stepper->StartRoutine(stepper->Ticker("a"));
    RoutineHandle b = stepper->StartRoutine(stepper->Ticker("b"));
    driver.StepFrames(1, 0.1f);
    stepper->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    driver.StepFrames(1, 0.1f);
    a = stepper->StartRoutine(stepper->Ticker("a"));
    driver.StepFrames(1, 0.1f);
    // The second "a" journals a@3 at once, after b@3, yet resumes ahead of b in frame 4.
    EXPECT_EQ(stepper->steps,
              (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "b@3", "a@3", "a@4", "b@4"}));
    stepper->StopAllRoutines();
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineRestartsItselfOncePerFrame) {
    stepper->self = stepper->StartRoutine(stepper->SelfRestarting(3));
    // self3 comes from the start in frame 1 and self0 in frame 4; that last link returns in frame
    // 5 without restarting.
    driver.StepFrames(6, 0.1f);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"self3", "self2", "self1", "self0"}));
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectButNotWithTheComponentAlone) {
    RoutineHandle h = stepper->StartRoutine(stepper->Ticker("t"));
    stepper->SetEnabled(false);
    driver.StepFrames(1, 0.1f);
    EXPECT_TRUE(h.IsRunning()) << "disabling only the component keeps its routines";
    stepper->GetObject().SetActive(false);
    // Checked before any further step: deactivating the object ends the routine at once, not in
    // the next frame.
    EXPECT_FALSE(h.IsRunning());
    driver.StepFrames(2, 0.1f);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"t@1", "t@2"}));

    LogCapture log;
    stepper->GetObject().SetActive(true);
    stepper->GetObject().SetActive(false);
    RoutineHandle refused = stepper->StartRoutine(stepper->Ticker("x"));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(log.HasError("Routine not started: object 'S' is inactive"));

    stepper->GetObject().SetActive(true);
    h = stepper->StartRoutine(stepper->Ticker("d"));
    // From here only the handle and the world are asked, as stepper belongs to the object being
    // destroyed.
    world.Destroy(stepper->GetObject());
    driver.StepFrames(1, 0.1f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndCanBeCancelled) {
    // The callbacks hold this local by reference and the world outlives it, so no call may still
    // be pending when the test returns.
    std::vector<uint64_t> ran;
    stepper->CallAfter(0.3f, [&] { ran.push_back(world.GetTime().frameCount); });
    stepper->CallAfter(0.0f, [&] { ran.push_back(100 + world.GetTime().frameCount); });
    driver.StepFrames(5, 0.1f);
    // Due order, not the order of registration: the zero delay runs in frame 2 (100 + 2), the 0.3
    // s one in frame 4.
    EXPECT_EQ(ran, (std::vector<uint64_t>{102, 4}));

    ran.clear();
    stepper->CallAfter(0.2f, [&] { ran.push_back(1); });
    stepper->CancelDelayedCalls();
    // Made after the cancel, so only the deactivation below can end it.
    stepper->CallAfter(0.2f, [&] { ran.push_back(2); });
    stepper->GetObject().SetActive(false);  // ends pending calls too
    stepper->GetObject().SetActive(true);
    world.SetTimeScale(0.0f);
    stepper->CallAfter(0.1f, [&] { ran.push_back(3); });
    driver.StepFrames(5, 0.1f);
    EXPECT_TRUE(ran.empty()) << "cancelled, ended with the object, or held by time scale 0";
    world.SetTimeScale(1.0f);
    // Two frames give 0.2 s, enough for calls 1 and 2 to show up had they survived; at time scale
    // 0 they would merely have been held.
    driver.StepFrames(2, 0.1f);
    EXPECT_EQ(ran, (std::vector<uint64_t>{3}));
}

}  // namespace
}  // namespace fc::test
