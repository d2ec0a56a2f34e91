#pragma once
// The real-time loop: the one place that reads the clock. Each pass pumps
// the platform (events, window), hands the measured frame length to
// World::Frame and repeats until the platform asks to stop or the time
// limit is reached. While paused (app in the background) the world is not
// stepped; on resume the paused span is not counted as frame time.

#include <functional>

namespace fc {

class World;

class MainLoop {
public:
    // Returns false to stop the loop. Called once per pass, before the frame.
    using Pump = std::function<bool()>;

    explicit MainLoop(World& world) : world_(world) {}

    // Runs until `pump` returns false or `maxSeconds` of real time passed (0: no limit).
    // Returns the number of frames run.
    long Run(const Pump& pump, double maxSeconds = 0.0);

    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

private:
    World& world_;
    bool paused_ = false;
};

}  // namespace fc
