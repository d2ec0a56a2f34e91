/*
 * Keeps the player's input flags and axes up to date and carries out fire, reload, sights, camera
 * mode and camera pull-back. OnCreate registers with the GameController, OnStart finds the
 * KitPlayer on the same object, and OnUpdate merges the held move buttons with the stick. The
 * operations either set a flag at once or start a timed routine that sets a value, waits and puts
 * it back. Such a routine is stopped before it is started again, so an older timer cannot end a
 * newer one early.
 */
#include "game/player/InputControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/InputSystem.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitWalker.h"
#include "game/mission/CoverPoint.h"
#include "game/mission/GameController.h"
#include "game/player/CameraHandler.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {
KitCameraControl* CameraOf(const Handle<KitPlayer>& player) {
    KitPlayer* p = player.Get();
    return p != nullptr ? p->CameraControlComponent.Get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void InputControl::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->inputControl = this;
}

void InputControl::OnStart() {
    FPSPlayerComponent = GetObject().GetComponent<KitPlayer>();
    CallAfter(2.0f, [this] { SetVolume(); });
}

void InputControl::OnUpdate() {
    KitPlayer* player = FPSPlayerComponent.Get();
    // With no player, or during a restart, the trigger is let go and the axes keep their last
    // values.
    if (player == nullptr || player->restarting) {
        fireHold = false;
        return;
    }
    // Opposite buttons held together cancel to 0. The sum with the stick is clamped: right button
    // 1 plus stick 0.5 makes 1.5, cut to 1.
    moveXButton = (leftHold && !rightHold) ? -1.0f : (rightHold && !leftHold) ? 1.0f : 0.0f;
    moveYButton = (forwardHold && !backHold) ? 1.0f : (backHold && !forwardHold) ? -1.0f : 0.0f;
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    if (const InputSystem* input = GetWorld().GetSystem<InputSystem>()) {
        if (input->state.KeyDown("f")) {
            fireHold = true;
        } else if (input->state.KeyUp("f")) {
            fireHold = false;
        }
    }
}

void InputControl::SetVolume() {
    Kestrion_SoundController* sound = Kestrion_SoundController::Instance();
    if (sound == nullptr) return;
    std::vector<AudioSource*> sources;
    GetTransform().Root().Owner().GetComponents(sources);
    for (AudioSource* s : sources) s->volume = sound->soundVolume;
}

// ---------------------------------------------------------------- combat input

Animator* InputControl::Anim() {
    // Looked up again while the handle is empty; until the player character exists this returns
    // null, so callers must check.
    if (!animator) {
        GameController* gc = GameController::Instance();
        KitPlayerBody* body = gc != nullptr ? gc->playerCharacter.Get() : nullptr;
        if (body != nullptr) animator = body->animator;
    }
    return animator.Get();
}

// Reads the posture from the animator, not from crouchHold, which is only the button flag; without
// an animator the player counts as not crouched.
bool InputControl::IsCrouch() {
    Animator* a = Anim();
    return a != nullptr && a->GetInteger("MoveState") == 2;
}

// While the player crouches, a call starts StandUp and leaves fireHold alone, so that press raises
// the player and a further one fires.
void InputControl::Fire(bool isTrue) {
    if (IsCrouch()) {
        // Restarting keeps the full tap: with calls at 0 s and 0.1 s crouchHold drops at 0.3 s,
        // where the first timer would have cleared it at 0.2 s.
        StopRoutine(standUp_);
        standUp_ = StartRoutine(StandUp());
        return;
    }
    fireHold = isTrue;
}

void InputControl::SelectGrenade(bool isHold) {
    if (IsCrouch()) {
        StopRoutine(standUp_);
        standUp_ = StartRoutine(StandUp());
        return;
    }
    grenadeHold = isHold;
}

void InputControl::RelodWeapon() {
    StopRoutine(reload_);
    reload_ = StartRoutine(Reload());
}

void InputControl::ZoomWeapon() {
    if (!IsCrouch()) zoomHold = !zoomHold;
}

void InputControl::ChangeGameType() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return;
    KitCameraControl* cam = CameraOf(FPSPlayerComponent);
    if (gc->gameType == GameType::TPS) {
        if (cam != nullptr) cam->thirdPersonActive = false;
        gc->gameType = GameType::FPS;
    } else {
        if (cam != nullptr) cam->thirdPersonActive = true;
        gc->gameType = GameType::TPS;
    }
}

// 0.125 and 8 cancel out, leaving input times its own size with the sign kept, scaled so that a
// 1/60 s frame counts as 1: there 0.5 gives 0.25 and -0.5 gives -0.25.
float InputControl::AccelerateInput(float input) const {
    return input * 0.125f * (std::fabs(input) * 8.0f) * GetTime().smoothFrameTime * 60.0f;
}

void InputControl::SetCameraOffSet(Vec2 _offSet) {
    if (KitCameraControl* cam = CameraOf(FPSPlayerComponent)) cam->offset = _offSet;
}

void InputControl::SetHeadBobbing(bool isTrue) {
    GameController* gc = GameController::Instance();
    CameraHandler* handler = gc != nullptr ? gc->cameraHandler.Get() : nullptr;
    if (handler != nullptr) handler->isBobbing = isTrue;
}

void InputControl::SetCameraBackward() {
    KitCameraControl* cam = CameraOf(FPSPlayerComponent);
    if (cam == nullptr) return;
    initialDistance = cam->zoomDistance;
    StopRoutine(pullBack_);
    pullBack_ = StartRoutine(IncreaseCameraDistace());
}

Routine InputControl::StandUp() {
    crouchHold = true;
    co_await WaitSeconds{0.2f};
    crouchHold = false;
}

Routine InputControl::Reload() {
    reloadPress = true;
    co_await WaitSeconds{1.0f};
    reloadPress = false;
}

// From 3 m, the default fields move the camera to 5 m for 0.5 s and then back to 3 m. The camera
// is looked up again after the wait because it may be gone by then.
Routine InputControl::IncreaseCameraDistace() {
    if (KitCameraControl* cam = CameraOf(FPSPlayerComponent)) {
        cam->zoomDistance = initialDistance + backwardDistance;
    }
    co_await WaitSeconds{backwardTime};
    if (KitCameraControl* cam = CameraOf(FPSPlayerComponent)) cam->zoomDistance = initialDistance;
}

}  // namespace fc
