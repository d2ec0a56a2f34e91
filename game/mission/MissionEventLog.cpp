#include "game/mission/MissionEventLog.h"

#include <string>

#include "engine/core/Log.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

void MissionEventLog::OnUpdate() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return;
    InputControl* input = gc->inputControl.Get();
    // The route starts with the mission: the player leaves Idle for the first point.
    if (startedMission == 0 && input != nullptr && input->playerState != PlayerState::Idle) {
        startedMission = gc->level;
        Log::Line("Mission " + std::to_string(gc->level) + " started");
    }
    if (input == nullptr) return;
    // Past the last point the route has ended: that is the mission's end, not a point.
    bool onRoute = input->currentPoint < static_cast<int>(input->coverPoints.size());
    bool settled = onRoute && input->playerState == PlayerState::Cover && !input->nextPath;
    if (settled && input->currentPoint + 1 > coverReached) {
        coverReached = input->currentPoint + 1;
        Log::Line("Cover point " + std::to_string(coverReached) + " reached");
    }
}

void MissionEventLog::NoteComplete() {
    if (completeSeen) return;
    completeSeen = true;
    Log::Line("Mission complete");
}

void MissionEventLog::NoteFailed() {
    if (failedSeen) return;
    failedSeen = true;
    Log::Line("Mission failed");
}

}  // namespace fc
