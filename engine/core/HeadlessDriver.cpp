#include "engine/core/HeadlessDriver.h"

#include "engine/core/World.h"

namespace fc {

void HeadlessDriver::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) world_.Frame(frameSeconds);
}

int HeadlessDriver::RunSeconds(double seconds, float frameSeconds) {
    if (!(frameSeconds > 0.0f)) return 0;
    // Count whole frames up front: summing floats frame by frame would drift.
    double exact = seconds / static_cast<double>(frameSeconds);
    int frames = static_cast<int>(exact);
    if (exact - frames > 1e-6) ++frames;
    StepFrames(frames, frameSeconds);
    return frames;
}

}  // namespace fc
