// Going to the background and coming back, driven through the dispatcher
// and the main loop on a fake clock: no game time passes while away, the
// first frame back carries none of the time spent away (however long, and
// even when the whole span passed inside one pump call, as on a phone), the
// sound is paused only while away, repeated or stray reports change nothing,
// and a stall is cut to the loop's longest frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/window/EventDispatcher.h"

namespace fc {
namespace {

using K = PlatformEventKind;
using Clock = FramePacer::Clock;

constexpr double kFrame = 1.0 / 60.0;  // each pass's own work on the fake clock [s]

// One pass of the loop: the events the pump hands on, and the seconds the
// pump itself takes besides the pass's work (a phone holds it while away).
struct Pass {
    std::vector<K> events;
    double blockedSeconds = 0.0;
};

struct Case {
    const char* what;
    std::vector<Pass> passes;
    long frames;              // frames the loop runs
    uint32_t losses;          // focus losses counted
    const char* audioPaused;  // per pass after its events: 'P' paused, '.' playing
    double gameTime;          // game time at the end [s]
};

Pass Away(double seconds) {
    return Pass{{}, seconds};
}

class AppLifecycleTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    // A clock that moves only when told: by a pass's work, a blocked pump,
    // or a sleep, which returns at once at its deadline.
    FramePacer::Timing FakeTiming() {
        return {[this] { return now_; },
                [this](Clock::time_point until) { now_ = std::max(now_, until); }};
    }
    void Advance(double seconds) {
        now_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    Clock::time_point now_{};
};

TEST_P(AppLifecycleTest, AwayTimeIsNeitherPlayedNorHeard) {
    const Case& c = GetParam();
    World world;
    AudioSettings settings;
    settings.output = AudioOutput::Loopback;
    AudioSystem& audio = world.AddSystem<AudioSystem>(world, settings);
    InputState input;
    EventDispatcher dispatcher(input);
    MainLoop loop(world, FakeTiming());
    dispatcher.SetMainLoop(&loop);
    dispatcher.SetAudio(&audio);

    size_t next = 0;
    std::string audioSeen;
    float longestFrame = 0.0f;
    long frames = loop.Run([&] {
        longestFrame = std::max(longestFrame, world.GetTime().unscaledFrameTime);
        if (next == c.passes.size()) return false;
        const Pass& p = c.passes[next++];
        Advance(kFrame + p.blockedSeconds);
        for (K kind : p.events) {
            PlatformEvent e;
            e.kind = kind;
            dispatcher.Dispatch(e);
        }
        audioSeen += audio.Paused() ? 'P' : '.';
        return true;
    });

    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(input.focusLosses, c.losses);
    EXPECT_EQ(audioSeen, c.audioPaused);
    EXPECT_NEAR(world.GetTime().gameTime, c.gameTime, 1e-4);
    EXPECT_LE(longestFrame, MainLoop::kMaxFrameSeconds + 1e-6f);
    EXPECT_FALSE(loop.Paused());
    EXPECT_FALSE(audio.Paused()) << "the sound plays again once back";
}

// Every frame that runs lasts kFrame, except the first after a pause (0).
constexpr double F = kFrame;

INSTANTIATE_TEST_SUITE_P(
    Spans, AppLifecycleTest,
    ::testing::Values(
        Case{"no_background", {{}, {}, {}}, 3, 0, "...", 3 * F},
        Case{"minimised_for_ten_seconds",
             {{}, {}, {{K::Background}}, Away(10.0), {}, {{K::Foreground}}, {}, {}},
             5,
             1,
             "..PPP...",
             4 * F},
        // A phone holds the pump while the app is away: both reports and
        // the whole span come back in one call.
        Case{"away_inside_one_pump",
             {{}, {}, {{K::Background, K::Foreground}, 10.0}, {}},
             4,
             1,
             "....",
             3 * F},
        Case{"hidden_and_minimised_then_shown_and_restored",
             {{},
              {{K::Background, K::Background}},
              Away(10.0),
              {{K::Background}},
              {{K::Foreground, K::Foreground}},
              {}},
             3,
             1,
             ".PPP..",
             2 * F},
        Case{"foreground_without_background",
             {{}, {{K::Foreground}}, {{K::Foreground}}, {}},
             4,
             0,
             "....",
             4 * F},
        Case{"away_twice",
             {{},
              {{K::Background}},
              Away(5.0),
              {{K::Foreground}},
              {},
              {{K::Background}},
              Away(5.0),
              {{K::Foreground}},
              {}},
             5,
             2,
             ".PP..PP..",
             3 * F},
        // Not a pause: a frame that took ten seconds is cut to the loop's
        // longest, and the world cuts game time further (Time::maxFrameTime).
        Case{"stall_without_background", {{}, {{}, 10.0}, {}}, 3, 0, "...", 2 * F + 0.25}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.what); });

// Sound paused by the game itself before the span is left paused after it.
TEST(AppLifecycleSoundTest, SoundPausedBeforeTheSpanStaysPaused) {
    Log::SetEcho(false);
    World world;
    AudioSettings settings;
    settings.output = AudioOutput::Silent;
    AudioSystem& audio = world.AddSystem<AudioSystem>(world, settings);
    InputState input;
    EventDispatcher dispatcher(input);
    dispatcher.SetAudio(&audio);
    audio.SetPaused(true);
    PlatformEvent e;
    e.kind = K::Background;
    dispatcher.Dispatch(e);
    e.kind = K::Foreground;
    dispatcher.Dispatch(e);
    EXPECT_TRUE(audio.Paused());
    Log::SetEcho(true);
}

}  // namespace
}  // namespace fc
