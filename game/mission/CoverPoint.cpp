#include "game/mission/CoverPoint.h"

#include <string>

#include "engine/core/Log.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

void CoverPoint::OnCreate() {
    mainCover.myTransform = GetObject();
    (void)StartRoutine(JoinRoute());
}

Routine CoverPoint::JoinRoute() {
    co_await WaitSeconds{prorityIndex / 10.0f};
    GameController* gc = GameController::Instance();
    InputControl* input = gc != nullptr ? gc->inputControl.Get() : nullptr;
    if (input == nullptr) {
        Log::Error("Cover point '" + GetObject().name + "' found no player route to join");
        co_return;
    }
    // A point that joins after the player has run past the end of the route
    // is never visited: the route ended when it was missing.
    if (input->currentPoint >= static_cast<int>(input->coverPoints.size()) && input->currentPoint > 0) {
        Log::Line("Cover point '" + GetObject().name + "' joined after the route had ended");
    }
    input->coverPoints.emplace_back(this);
}

}  // namespace fc
