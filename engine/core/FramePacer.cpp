#include "engine/core/FramePacer.h"

#include <thread>

namespace fc {

namespace {

// The time `frames` frames after the start of a grid at `rate`. The product
// is formed in whole nanoseconds before dividing, so no rounding builds up
// over a long run (1 / 60 s is not a whole number of nanoseconds).
FramePacer::Clock::duration GridOffset(int64_t frames, int rate) {
    const std::chrono::nanoseconds offset(frames * int64_t{1'000'000'000} / rate);
    return std::chrono::duration_cast<FramePacer::Clock::duration>(offset);
}

}  // namespace

FramePacer::Timing FramePacer::SystemTiming() {
    return {[] { return Clock::now(); },
            [](Clock::time_point due) { std::this_thread::sleep_until(due); }};
}

FramePacer::FramePacer(Timing timing) : timing_(std::move(timing)) {}

void FramePacer::SetRate(int framesPerSecond) {
    const int rate = framesPerSecond >= 1 && framesPerSecond <= kMaxRate ? framesPerSecond : 0;
    if (rate == rate_) return;
    if (started_ && rate_ > 0) {
        // The frame begun last becomes the new grid's first.
        gridStart_ += GridOffset(frameOnGrid_, rate_);
        frameOnGrid_ = 0;
    } else {
        started_ = false;  // unpaced frames kept no grid: the next wait starts one
    }
    rate_ = rate;
}

void FramePacer::Restart() {
    gridStart_ = timing_.now();
    frameOnGrid_ = 0;
    started_ = true;
}

FramePacer::Clock::time_point FramePacer::NextDue() const {
    if (rate_ == 0) return gridStart_;
    return gridStart_ + GridOffset(frameOnGrid_ + 1, rate_);
}

void FramePacer::WaitForNextFrame() {
    if (rate_ == 0) return;
    if (!started_) {
        Restart();
        return;
    }
    const Clock::time_point due = NextDue();
    const Clock::time_point now = timing_.now();
    if (now - due >= GridOffset(1, rate_)) {
        Restart();
        return;
    }
    // Late by less than a frame: the next one is still due on the grid, so
    // the shorter wait after it makes up the average.
    if (now < due) timing_.sleepUntil(due);
    if (++frameOnGrid_ == rate_) {
        // A whole second on: the grid moves on by exactly that, which keeps
        // the frame count (and its product in nanoseconds) small.
        gridStart_ += std::chrono::seconds(1);
        frameOnGrid_ = 0;
    }
}

int FramePacer::PacedRate(int capRate, bool vsyncOn, int displayRate) {
    if (!vsyncOn) return capRate;
    return displayRate > 0 && capRate < displayRate ? capRate : 0;
}

}  // namespace fc
