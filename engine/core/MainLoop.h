#pragma once
// The real-time loop: the one place that reads the clock. Each pass pumps
// the platform (events, window), hands the measured frame length to
// World::Frame and repeats until the platform asks to stop, the time limit
// is reached or the frame limit is run. While paused (app in the
// background) the world is not stepped; on resume the paused span is not
// counted as frame time. With a frame rate set, each frame is followed by a
// sleep until the next is due (FramePacer); the world's fixed physics step
// is unchanged, frames only come less often.

#include <functional>

#include "engine/core/FramePacer.h"

namespace fc {

class World;

class MainLoop {
  public:
    // Returns false to stop the loop. Called once per pass, before the frame.
    using Pump = std::function<bool()>;

    explicit MainLoop(World& world) : world_(world) {}

    // Runs until `pump` returns false, `maxSeconds` of real time passed or
    // `maxFrames` frames ran (0: no limit for either). Returns the number
    // of frames run. The loop ends right after its last frame, without the
    // wait for a next one.
    long Run(const Pump& pump, double maxSeconds = 0.0, long maxFrames = 0);

    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // The cap on frames a second, 1 to FramePacer::kMaxRate; 0 (the
    // default): frames follow each other at once (vertical sync, if any,
    // paces them).
    void SetFrameRate(int framesPerSecond) { pacer_.SetRate(framesPerSecond); }
    int FrameRate() const { return pacer_.Rate(); }

  private:
    World& world_;
    FramePacer pacer_;
    bool paused_ = false;
};

}  // namespace fc
