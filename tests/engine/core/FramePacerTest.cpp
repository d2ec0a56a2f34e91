// The frame pacer's deadlines on a fake clock: frames held to the cap, late
// frames made up on the grid, stalls not caught up, rate changes counted
// from the last frame, and when a loop paces at all; the main loop's pacer
// following a rate chosen while running. No real time passes.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/FramePacer.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock that moves only when a frame works or the pacer sleeps. Every
// sleep overshoots by `overshoot`, as a real one does.
class FakeTime {
  public:
    nanoseconds overshoot{0};

    FramePacer::Timing Timing() {
        return {[this] { return now_; },
                [this](Clock::time_point due) {
                    sleeps_.push_back(due);
                    if (due > now_) now_ = due + overshoot;
                }};
    }
    // A frame that takes `work`, then the pacer's wait; returns the start
    // of the next frame.
    Clock::time_point Frame(FramePacer& pacer, nanoseconds work) {
        now_ += work;
        pacer.WaitForNextFrame();
        return now_;
    }
    Clock::time_point Now() const { return now_; }
    size_t Sleeps() const { return sleeps_.size(); }

  private:
    Clock::time_point now_ = Clock::time_point(std::chrono::seconds(1000));
    std::vector<Clock::time_point> sleeps_;
};

// A pacer at `rate` whose grid starts now.
struct Paced {
    FakeTime time;
    FramePacer pacer{time.Timing()};
    Clock::time_point start;

    explicit Paced(int rate, nanoseconds overshoot = nanoseconds(0)) {
        time.overshoot = overshoot;
        pacer.SetRate(rate);
        pacer.Restart();
        start = time.Now();
    }
};

TEST(FramePacerTest, SteadyFramesStartOnAnExactGridAtEveryCap) {
    struct Case {
        int rate;
        nanoseconds work;
        nanoseconds overshoot;
    };
    const Case cases[] = {
        {60, milliseconds(5), nanoseconds(0)},
        {60, milliseconds(16), microseconds(300)},  // sleeps overshoot; the grid absorbs it
        {30, milliseconds(1), microseconds(250)},
        {120, microseconds(100), nanoseconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " a second, work " << c.work.count()
                                        << " ns, overshoot " << c.overshoot.count() << " ns");
        Paced p(c.rate, c.overshoot);
        const nanoseconds interval(1'000'000'000 / c.rate);
        Clock::time_point previous = p.start;
        for (int frame = 1; frame <= 10 * c.rate; ++frame) {
            Clock::time_point next = p.time.Frame(p.pacer, c.work);
            // No frame starts before its slot on the grid, nor (overshoot aside) after it.
            const Clock::time_point slot =
                p.start + nanoseconds(int64_t{frame} * 1'000'000'000 / c.rate);
            ASSERT_GE(next, slot) << "frame " << frame;
            ASSERT_LE(next, slot + c.overshoot) << "frame " << frame;
            ASSERT_GE(next - previous, interval - c.overshoot - nanoseconds(1));
            previous = next;
        }
        // Ten seconds of frames take ten seconds, not ten plus the overshoots.
        EXPECT_EQ(p.time.Now() - p.start, std::chrono::seconds(10) + c.overshoot);
    }
}

TEST(FramePacerTest, ASlowFrameIsNotWaitedForAndTheNextKeepsTheGrid) {
    Paced p(60);
    p.time.Frame(p.pacer, milliseconds(5));  // frame 1 starts on the grid at 1/60 s
    const size_t sleepsBefore = p.time.Sleeps();
    // Frame 2 takes 25 ms: it ends 8.3 ms after frame 3 was due.
    Clock::time_point third = p.time.Frame(p.pacer, milliseconds(25));
    EXPECT_EQ(p.time.Sleeps(), sleepsBefore) << "a late frame must not sleep";
    EXPECT_EQ(third - p.start, nanoseconds(16'666'666) + milliseconds(25));
    // Frame 3 then waits only until frame 4's slot on the original grid.
    Clock::time_point fourth = p.time.Frame(p.pacer, milliseconds(2));
    EXPECT_EQ(fourth - p.start, nanoseconds(3 * 1'000'000'000LL / 60));
}

TEST(FramePacerTest, ALongStallRestartsTheGridWithoutACatchUpBurst) {
    for (milliseconds stall : {milliseconds(34), milliseconds(200), milliseconds(5000)}) {
        SCOPED_TRACE(testing::Message() << "stall " << stall.count() << " ms");
        Paced p(60);
        p.time.Frame(p.pacer, milliseconds(5));
        Clock::time_point afterStall = p.time.Frame(p.pacer, stall);
        // The frames after the stall lie on a grid from its end: none is
        // hurried to make up for the lost time.
        for (int frame = 1; frame <= 30; ++frame) {
            Clock::time_point next = p.time.Frame(p.pacer, milliseconds(1));
            ASSERT_EQ(next, afterStall + nanoseconds(int64_t{frame} * 1'000'000'000 / 60))
                << "frame " << frame << " after the stall";
        }
    }
}

TEST(FramePacerTest, ARateChangeCountsFromTheLastFrameStart) {
    struct Case {
        int from;
        int to;
    };
    for (Case c : {Case{60, 30}, Case{30, 120}, Case{120, 60}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Paced p(c.from);
        Clock::time_point last = p.start;
        for (int i = 0; i < 7; ++i) last = p.time.Frame(p.pacer, milliseconds(1));
        p.pacer.SetRate(c.to);
        EXPECT_EQ(p.pacer.NextDue(), last + nanoseconds(1'000'000'000 / c.to));
        for (int i = 1; i <= 2 * c.to; ++i) {
            Clock::time_point next = p.time.Frame(p.pacer, milliseconds(1));
            ASSERT_EQ(next, last + nanoseconds(int64_t{i} * 1'000'000'000 / c.to)) << i;
        }
    }
}

TEST(FramePacerTest, UnpacedFramesNeverSleepAndPacingResumesFromTheFrameAfter) {
    Paced p(0);
    for (int i = 0; i < 100; ++i) p.time.Frame(p.pacer, microseconds(10));
    EXPECT_EQ(p.time.Sleeps(), 0u);
    // Out-of-range rates leave frames unpaced too.
    for (int rate : {-60, FramePacer::kMaxRate + 1}) {
        p.pacer.SetRate(rate);
        EXPECT_EQ(p.pacer.Rate(), 0) << rate;
        p.time.Frame(p.pacer, microseconds(10));
        EXPECT_EQ(p.time.Sleeps(), 0u) << rate;
    }
    // Turned on, the unpaced span is not made up: the first frame after it
    // starts the grid and the next one waits a whole interval.
    p.pacer.SetRate(60);
    Clock::time_point first = p.time.Frame(p.pacer, microseconds(10));
    EXPECT_EQ(p.time.Sleeps(), 0u);
    Clock::time_point second = p.time.Frame(p.pacer, microseconds(10));
    EXPECT_EQ(second - first, nanoseconds(16'666'666));
}

TEST(FramePacerTest, AnHourOfFramesStaysOnTheGrid) {
    Paced p(120);
    for (int frame = 0; frame < 3600 * 120; ++frame) p.time.Frame(p.pacer, microseconds(50));
    EXPECT_EQ(p.time.Now() - p.start, std::chrono::hours(1));
}

TEST(FramePacerTest, PacesAtTheCapUnlessVerticalSyncIsAtOrBelowIt) {
    struct Case {
        int cap;
        bool vsync;
        int display;  // Hz, 0 unknown
        int paced;
    };
    const Case cases[] = {
        {60, false, 0, 60},  {30, false, 60, 30},   {120, false, 60, 120},
        {60, true, 60, 0},   {120, true, 60, 0},    {30, true, 60, 30},
        {60, true, 144, 60}, {120, true, 144, 120}, {60, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", vsync " << c.vsync << ", display "
                                        << c.display << " Hz");
        EXPECT_EQ(FramePacer::PacedRate(c.cap, c.vsync, c.display), c.paced);
    }
}

// A rate chosen while the loop runs (the settings' 30/60) reaches the pacer
// from the frame about to run; "keep" (negative) leaves the rate as it was.
TEST(FramePacerTest, TheMainLoopPacesAtARateChosenWhileRunning) {
    struct Step {
        int offered;  // what the rate source returns before this frame
        int paced;    // the rate the frame then runs at
    };
    const Step steps[] = {
        {-1, 60}, {-1, 60}, {30, 30}, {30, 30}, {-1, 30}, {60, 60}, {120, 120}, {0, 0},
    };
    FakeTime time;
    World world;
    MainLoop loop(world, time.Timing());
    loop.SetFrameRate(60);
    size_t next = 0;
    loop.FollowFrameRate([&] { return steps[next].offered; });
    std::vector<int> rates;
    std::vector<Clock::time_point> starts;
    const long frames = loop.Run(
        [&] {
            // The frame before this pass ran at the rate then in force.
            if (!starts.empty()) {
                rates.push_back(loop.FrameRate());
                ++next;
            }
            starts.push_back(time.Now());
            return true;
        },
        0.0, static_cast<long>(std::size(steps)));
    rates.push_back(loop.FrameRate());
    ASSERT_EQ(frames, static_cast<long>(std::size(steps)));
    ASSERT_EQ(rates.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i << ", offered " << steps[i].offered);
        EXPECT_EQ(rates[i], steps[i].paced);
        // A paced frame with no work lasts exactly its interval, to the
        // nanosecond the grid rounds to; the last one is not waited for.
        if (i + 1 < starts.size() && steps[i].paced > 0) {
            const auto interval =
                std::chrono::duration_cast<nanoseconds>(starts[i + 1] - starts[i]);
            EXPECT_NEAR(static_cast<double>(interval.count()), 1e9 / steps[i].paced, 1.0);
        }
    }
}

}  // namespace
}  // namespace fc::test
