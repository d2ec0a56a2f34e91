#pragma once
// The real-time loop: the one place that reads the clock. Each pass pumps
// the platform (events, window), hands the measured frame length to
// World::Frame and repeats until the platform asks to stop, the time limit
// is reached or the frame limit is run. While paused (app in the
// background) the world is not stepped, and the first frame after it runs
// with a length of 0: the paused span, however long, is not counted as
// frame time, nor the time a pump call spent blocked inside a pause (phones
// hold the pump while the app is away). A frame longer than
// kMaxFrameSeconds (a stall: a debugger, a slow load, a busy device) is cut
// to it, so nothing timed in real seconds leaps ahead. With a frame rate
// set, each frame is followed by a sleep until the next is due
// (FramePacer); the world's fixed physics step is unchanged, frames only
// come less often.

#include <functional>
#include <utility>

#include "engine/core/FramePacer.h"

namespace fc {

class World;

class MainLoop {
  public:
    // Returns false to stop the loop. Called once per pass, before the frame.
    using Pump = std::function<bool()>;

    // The longest frame handed to the world. [s]
    static constexpr float kMaxFrameSeconds = 0.5f;
    // How long a paused pass sleeps before pumping again. [s]
    static constexpr double kPausedPollSeconds = 0.02;

    // `timing` is the clock read and the sleep taken, by the loop and its
    // pacer alike; tests hand in a fake one.
    explicit MainLoop(World& world, FramePacer::Timing timing = FramePacer::SystemTiming())
        : world_(world), timing_(timing), pacer_(std::move(timing)) {}

    // Runs until `pump` returns false, `maxSeconds` of real time passed or
    // `maxFrames` frames ran (0: no limit for either). Returns the number
    // of frames run. The loop ends right after its last frame, without the
    // wait for a next one.
    long Run(const Pump& pump, double maxSeconds = 0.0, long maxFrames = 0);

    // Pausing, even for no longer than one pump call, makes the next frame
    // one of length 0.
    void SetPaused(bool paused) {
        if (paused) pausedSinceFrame_ = true;
        paused_ = paused;
    }
    bool Paused() const { return paused_; }

    // The cap on frames a second, 1 to FramePacer::kMaxRate; 0 (the
    // default): frames follow each other at once (vertical sync, if any,
    // paces them).
    void SetFrameRate(int framesPerSecond) { pacer_.SetRate(framesPerSecond); }
    int FrameRate() const { return pacer_.Rate(); }

    // Where a rate chosen while running comes from (a settings change): read
    // after each pump, it returns the rate to pace at as SetFrameRate takes
    // it, or a negative value to keep the current one. A rate other than the
    // current one holds from the frame about to run. Null: none is followed.
    using RateSource = std::function<int()>;
    void FollowFrameRate(RateSource source) { rateSource_ = std::move(source); }

  private:
    World& world_;
    FramePacer::Timing timing_;
    FramePacer pacer_;
    bool paused_ = false;
    bool pausedSinceFrame_ = false;  // a pause began after the last frame ran
    RateSource rateSource_;
};

}  // namespace fc
