#pragma once
// Steps a World with a fixed frame length and no clock, for tests and
// simulations: the same world and inputs give the same result every run.

namespace fc {

class World;

class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world) : world_(world) {}

    // Runs `frames` frames of `frameSeconds` each. [frameSeconds: > 0]
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Runs whole frames until at least `seconds` of frame time have been handed in.
    // Returns the number of frames run.
    int RunSeconds(double seconds, float frameSeconds = 1.0f / 60.0f);

private:
    World& world_;
};

}  // namespace fc
