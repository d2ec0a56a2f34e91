#include "game/player/CameraHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/mission/GameController.h"

namespace fc {

void CameraHandler::OnStart() {
    if (GameController* gc = GameController::Instance()) gc->cameraHandler = this;
}

void CameraHandler::OnLateUpdate() {
    if (!isBobbing) return;
    constexpr float kTwoPi = 6.2831855f;
    waveSlice = 0.0f;
    if (horizontal == 0.0f && vertical == 0.0f) {
        timer = 0.0f;
        tempPos.y = midPoint;
    } else {
        waveSlice = std::sin(timer);
        timer += bobbingSpeed;
        if (timer > kTwoPi) timer -= kTwoPi;
        if (waveSlice != 0.0f) {
            totalAxes = std::min(std::fabs(horizontal) + std::fabs(vertical), 1.0f);
            translateChange = waveSlice * bobbingAmount * totalAxes;
            tempPos.y = midPoint + translateChange;
        } else {
            tempPos.y = midPoint;
        }
    }
    // Added to wherever the camera stands now: on the kit's rig that is this
    // frame's placement, so earlier frames' offsets do not pile up.
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + tempPos);
}

}  // namespace fc
