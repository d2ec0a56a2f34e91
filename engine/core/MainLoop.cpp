#include "engine/core/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace fc {

long MainLoop::Run(const Pump& pump, double maxSeconds, long maxFrames) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    long frames = 0;
    pacer_.Restart();
    while (true) {
        if (pump && !pump()) break;
        auto now = Clock::now();
        if (maxSeconds > 0.0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) {
            break;
        }
        if (paused_) {
            // Keep the clock from counting the background span as one huge
            // frame, and the pacer from taking it for a stall to make up.
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pacer_.Restart();
            continue;
        }
        float frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
        world_.Frame(frameSeconds);
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        pacer_.WaitForNextFrame();
    }
    return frames;
}

}  // namespace fc
