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
    input->coverPoints.emplace_back(this);
}

}  // namespace fc
