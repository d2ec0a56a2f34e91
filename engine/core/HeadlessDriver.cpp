#include "engine/core/HeadlessDriver.h"

#include "engine/core/World.h"

namespace fc {

void HeadlessDriver::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) world_.Frame(frameSeconds);
}

int HeadlessDriver::RunSeconds(double seconds, float frameSeconds) {
    if (!(frameSeconds > 0.0f)) return 0;
    // Count whole frames up front: summing floats frame by frame would drift.
    // A float frame length is not exact (0.02f is a hair under 0.02), so a
    // count within a thousandth of a whole number is taken as that number.
    double exact = seconds / static_cast<double>(frameSeconds);
    int frames = static_cast<int>(exact + 1e-3);
    if (exact - frames > 1e-3) ++frames;
    StepFrames(frames, frameSeconds);
    return frames;
}

}  // namespace fc
