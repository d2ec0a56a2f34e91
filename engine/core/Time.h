#pragma once
// The World's clock values, written only by World::Frame from the frame
// length the main loop (or a test driver) hands in. All in seconds.

#include <cstdint>

namespace fc {

// Timed waits, delayed calls and timed removals compare against sums of
// float frame lengths; this slack lets ten 0.1 s frames end a 1 s wait. [s]
inline constexpr double kTimeTolerance = 1e-6;

struct Time {
    double gameTime = 0.0;       // scaled time since the world started
    float frameTime = 0.0f;      // scaled length of this frame
    double unscaledTime = 0.0;   // real time since start, as stepped by the loop
    float unscaledFrameTime = 0.0f;
    float smoothFrameTime = 0.0f;  // frameTime smoothed over recent frames
    float fixedStep = 0.02f;     // physics step length [Limit: > 0]
    float timeScale = 1.0f;      // 0 pauses game time; [Limit: >= 0]
    float maxFrameTime = 0.25f;  // longer frames are cut to this before scaling
    int maxStepsPerFrame = 8;    // physics steps run at most per frame [Limit: >= 1]
    uint64_t frameCount = 0;     // frames begun so far; 1 during the first frame
    double realTime = 0.0;       // wall-clock seconds since start (main loop only)
};

}  // namespace fc
