#include "game/mission/MissionPlay.h"

#include <limits>

#include "engine/core/Handle.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "game/mission/MissionEventLog.h"

namespace fc {

namespace {

MissionEnd EndIn(const MissionEventLog* events) {
    if (events == nullptr) return MissionEnd::TimeUp;
    if (events->completeSeen) return MissionEnd::Complete;
    return events->failedSeen ? MissionEnd::Failed : MissionEnd::TimeUp;
}

}  // namespace

MissionEnd MissionEndSeen(World& world) {
    return EndIn(world.FindFirst<MissionEventLog>());
}

MissionPlayResult PlayMission(World& world, double limitSeconds, float frameSeconds,
                              const MissionPlayHooks& hooks) {
    MissionPlayResult result;
    if (!(frameSeconds > 0.0f)) return result;
    HeadlessDriver driver(world);
    const double frame = static_cast<double>(frameSeconds);
    // The log is looked up again only once it is gone (a scene change): a
    // search of the whole world every frame was most of a headless frame.
    Handle<MissionEventLog> events;
    // Times from the frame count, not a running sum, so they do not drift.
    // The count stops at its own limit: a tiny frame cannot overflow it.
    while (result.frames * frame < limitSeconds &&
           result.frames < std::numeric_limits<int>::max()) {
        if (hooks.beforeFrame) hooks.beforeFrame(result.frames * frame);
        driver.StepFrames(1, frameSeconds);
        ++result.frames;
        if (hooks.afterFrame) hooks.afterFrame();
        if (!events) {
            if (MissionEventLog* found = world.FindFirst<MissionEventLog>())
                events = Handle<MissionEventLog>(found);
        }
        result.end = EndIn(events.Get());
        if (result.end != MissionEnd::TimeUp) break;
    }
    return result;
}

}  // namespace fc
