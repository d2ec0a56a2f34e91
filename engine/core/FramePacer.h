#pragma once
// Holds the start of frames to a rate cap: at the end of each frame it sleeps
// until the next frame is due. Deadlines lie on a grid from the last restart
// (start + n / rate), so the average rate is exact however long each sleep
// overshoots. A frame that ends late is not waited for; one that ends more
// than a whole interval late (a stall: loading, a debugger, a busy device)
// restarts the grid at its end, so no burst of frames follows to catch up.
// The clock and the sleep are handed in, so the deadlines can be checked
// without real time.

#include <chrono>
#include <cstdint>
#include <functional>

namespace fc {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Where time comes from: `now` reads the clock, `sleepUntil` returns at
    // or after the given time.
    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    // The steady clock and a plain sleep: on Linux a sleep overshoots by
    // about 0.1 to 0.3 ms, which the grid absorbs, so there is no spinning.
    static Timing SystemTiming();

    // Highest cap. [frames per second]
    static constexpr int kMaxRate = 1000;

    // Starts unpaced.
    explicit FramePacer(Timing timing = SystemTiming());

    // Frames a second to hold to, 1 to kMaxRate; 0 (or anything outside)
    // leaves frames unpaced. A new rate counts from the frame begun last.
    void SetRate(int framesPerSecond);
    int Rate() const { return rate_; }

    // The frame starting now is the grid's first (the loop starts, or
    // resumes from a pause).
    void Restart();
    // Called at the end of a frame: sleeps until the next one is due (at
    // once when unpaced, late or after a stall).
    void WaitForNextFrame();

    // When the next frame is due; meaningful while paced.
    Clock::time_point NextDue() const;

    // The rate a loop paces at: `capRate` when the display does not pace
    // frames (no vertical sync), or when it does but refreshes faster than
    // the cap; else 0 (vertical sync alone). `displayRate` 0: unknown, and
    // vertical sync is trusted. [frames per second]
    static int PacedRate(int capRate, bool vsyncOn, int displayRate);

  private:
    Timing timing_;
    int rate_ = 0;
    Clock::time_point gridStart_{};
    int64_t frameOnGrid_ = 0;  // frames begun since gridStart_; the current one's index
    bool started_ = false;     // gridStart_ holds a frame start
};

}  // namespace fc
