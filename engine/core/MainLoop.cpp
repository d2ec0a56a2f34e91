#include "engine/core/MainLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"

namespace fc {

long MainLoop::Run(const Pump& pump, double maxSeconds, long maxFrames) {
    const auto start = timing_.now();
    auto last = start;
    long frames = 0;
    pacer_.Restart();
    while (true) {
        if (pump && !pump()) break;
        if (rateSource_) {
            const int rate = rateSource_();
            if (rate >= 0 && rate != pacer_.Rate()) pacer_.SetRate(rate);
        }
        auto now = timing_.now();
        if (maxSeconds > 0.0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) {
            break;
        }
        if (paused_) {
            last = now;
            timing_.sleepUntil(now + std::chrono::duration_cast<FramePacer::Clock::duration>(
                                         std::chrono::duration<double>(kPausedPollSeconds)));
            continue;
        }
        float frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (pausedSinceFrame_) {
            // The time up to here was spent away, maybe all inside the pump
            // just called: none of it is the game's. The pacer's grid starts
            // again too, or it would take the span for a stall to make up.
            pausedSinceFrame_ = false;
            frameSeconds = 0.0f;
            pacer_.Restart();
        }
        world_.Frame(std::min(frameSeconds, kMaxFrameSeconds));
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        pacer_.WaitForNextFrame();
    }
    return frames;
}

}  // namespace fc
