#include "game/mission/MissionPlay.h"

#include <limits>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "game/mission/MissionEventLog.h"

namespace fc {

MissionEnd MissionEndSeen(World& world) {
    const MissionEventLog* events = world.FindFirst<MissionEventLog>();
    if (events == nullptr) return MissionEnd::TimeUp;
    if (events->completeSeen) return MissionEnd::Complete;
    return events->failedSeen ? MissionEnd::Failed : MissionEnd::TimeUp;
}

MissionPlayResult PlayMission(World& world, double limitSeconds, float frameSeconds,
                              const MissionPlayHooks& hooks) {
    MissionPlayResult result;
    if (!(frameSeconds > 0.0f)) return result;
    HeadlessDriver driver(world);
    const double frame = static_cast<double>(frameSeconds);
    // Times from the frame count, not a running sum, so they do not drift.
    // The count stops at its own limit: a tiny frame cannot overflow it.
    while (result.frames * frame < limitSeconds &&
           result.frames < std::numeric_limits<int>::max()) {
        if (hooks.beforeFrame) hooks.beforeFrame(result.frames * frame);
        driver.StepFrames(1, frameSeconds);
        ++result.frames;
        if (hooks.afterFrame) hooks.afterFrame();
        result.end = MissionEndSeen(world);
        if (result.end != MissionEnd::TimeUp) break;
    }
    return result;
}

}  // namespace fc
