/*
 * Hands its object to the mission controller, doing nothing when there is none.
 */
#include "game/kit/KitCameraRig.h"

#include "game/mission/GameController.h"

namespace fc {

void KitCameraRig::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->mainCamera = GetObject();
}

}  // namespace fc
