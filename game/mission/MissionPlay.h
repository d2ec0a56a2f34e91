#pragma once
// One mission played to its end, one fixed frame at a time and without a
// clock: the loop of the executable's scripted runs and of the tests that
// play a level through. The end is what the world's mission event log has
// seen (the gameplay scene makes one); a world without one never ends.

#include <cstdint>
#include <functional>

namespace fc {

class World;

enum class MissionEnd : uint8_t { Complete, Failed, TimeUp };

struct MissionPlayHooks {
    // Before each frame, with the run time at its start. [s]
    std::function<void(double)> beforeFrame;
    // After each frame, before the end is looked for.
    std::function<void()> afterFrame;
};

struct MissionPlayResult {
    MissionEnd end = MissionEnd::TimeUp;  // TimeUp: no end within the limit
    int frames = 0;                       // frames run
};

// The end the world's mission event log has seen; TimeUp while the mission goes on.
MissionEnd MissionEndSeen(World& world);

// Runs frames of `frameSeconds` until the mission has ended or `limitSeconds`
// of frame time have run, whichever comes first.
// [frameSeconds: > 0, else nothing runs; at most INT_MAX frames]
MissionPlayResult PlayMission(World& world, double limitSeconds, float frameSeconds,
                              const MissionPlayHooks& hooks = {});

}  // namespace fc
