/*
 * Pointer drags or mouse axes become a clamped yaw and pitch, with weapon recoil added on top, and
 * from these the view's orientation. OnStart fixes the base orientation and the sensitivity, and a
 * delayed call settles the yaw limits. Each OnUpdate then picks its input and passes it to
 * Accumulate, which updates the angles and both quaternions; in first person TurnView eases the
 * object toward their product. The drag path relies on UI_Aim, which sets canMouseLook and calls
 * setMouseData.
 */
#include "game/player/SmoothMouseLook.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/InputSystem.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/player/InputControl.h"

namespace fc {

float SmoothMouseLook::getSensitivity() const {
    PreferencesStore& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(prefkeys::kSensitivity)) return sensitivity;
    float stored = prefs.ReadFloat(prefkeys::kSensitivity, sensitivity);
    // The store refuses non-finite floats; a huge or negative one would spin
    // the view or turn it backwards, so it is refused here.
    if (!(stored >= 0.0f && stored <= kMaxSensitivity)) {
        Log::Error(std::string("preferences: \"") + prefkeys::kSensitivity + "\" " +
                   std::to_string(stored) + " is outside 0.." + std::to_string(kMaxSensitivity) +
                   "; the aim keeps its own sensitivity");
        return sensitivity;
    }
    return stored;
}

// Both fields change, so the next Accumulate already turns at the new rate, even if sensitivityAmt
// had been lowered meanwhile.
void SmoothMouseLook::SetSensitiviy(float value) {
    sensitivity = value;
    sensitivityAmt = value;
    GetWorld().Prefs().WriteFloat(prefkeys::kSensitivity, value);
}

// The limits shift by the local yaw: -60..60 at a yaw of 90 becomes 30..150. Each call shifts them
// again, so with useLimit set it must run once.
void SmoothMouseLook::SetetXLimit() {
    if (useLimit) {
        float yaw = GetTransform().LocalEulerAngles().y;
        minimumX += yaw;
        maximumX += yaw;
    } else {
        minimumX = -360.0f;
        maximumX = 360.0f;
    }
}

// The remainder is taken first, so with limits of -360..360 a yaw of 370 carries on at 10 instead
// of sticking at the limit.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    angle = std::fmod(angle, 360.0f);  // keeps the sign of angle
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void SmoothMouseLook::setMouseData(Vec2 data) {
    pointerX = data.x / 10.0f;
    pointerY = data.y / 10.0f;
}

void SmoothMouseLook::FindPlayer() {
    GameController* gc = GameController::Instance();
    GameObject* rig = gc != nullptr ? gc->mainCamera.Get() : nullptr;
    KitCameraControl* control = rig != nullptr ? rig->GetComponent<KitCameraControl>() : nullptr;
    // Without a registered rig the look is the rig's own (tests, tools).
    if (control == nullptr) control = GetObject().GetComponent<KitCameraControl>();
    if (control == nullptr || !control->playerObj) return;
    playerObj = control->playerObj;
    InputComponent = playerObj->GetComponent<InputControl>();
    FPSPlayerComponent = playerObj->GetComponent<KitPlayer>();
}

void SmoothMouseLook::OnStart() {
    FindPlayer();
    // Physics must not rotate the body, or it would compete with the rotation TurnView writes.
    if (RigidBody* body = GetObject().GetComponent<RigidBody>()) body->freezeRotation = true;
    myTransform = GetObject();
    Transform* parent = GetTransform().Parent();
    Vec3 euler = parent != nullptr ? parent->EulerAnglesWorld() : GetTransform().EulerAnglesWorld();
    originalRotation = EulerRotation(Vec3(euler.x, euler.y, 0.0f));
    sensitivity = sensitivityAmt = getSensitivity();
    CallAfter(0.1f, [this] { SetetXLimit(); });
}

void SmoothMouseLook::OnUpdate() {
    if (!canMouseLook) return;
    if (OnUI) {
        mouseX = pointerX;
        mouseY = pointerY;
    } else {
        const InputSystem* input = GetWorld().GetSystem<InputSystem>();
        mouseX = input != nullptr ? input->state.MouseX() : 0.0f;
        mouseY = input != nullptr ? input->state.MouseY() : 0.0f;
    }
    const Time& time = GetTime();
    // TurnView divides by timeScale, so a zero must not get past this line.
    if (time.timeScale <= 0.0f || time.smoothFrameTime <= 0.0f) return;
    Accumulate(time.timeScale);
    // The angles and quaternions are already published for other readers; only the turn of this
    // object is left out.
    if (thirdPerson) return;
    TurnView(time.timeScale);
}

void SmoothMouseLook::Accumulate(float timeScale) {
    const float previousYaw = rotationX;
    const float stepX = mouseX * sensitivityAmt * timeScale;
    const float stepY = mouseY * sensitivityAmt * timeScale;
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // Recoil stays an offset on the aim; it is folded into the angles only
    // when it would not fit below the upper limit.
    if (recoilY > maximumY - stepY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (recoilX > maximumX - stepX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits move down by the recoil so that the sum stays in range: with maximumY 85 and
    // recoilY 5, rotationY stops at 80 and inputY at 85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = AngleAxis(rotationX + recoilX, kUp);
    yQuaternion = AngleAxis(rotationY + recoilY, -kRight);
    // ClampAngle may have wrapped the yaw, so the difference is brought back to the short way
    // round: from 359 to 1 gives -358, then 2.
    float d = rotationX - previousYaw;
    d -= 360.0f * std::floor(d / 360.0f);
    d = std::fmin(std::fmax(d, 0.0f), 360.0f);
    horizontalDelta = d > 180.0f ? d - 360.0f : d;
}

// With smoothSpeed 0.35, a smoothFrameTime of 1/60 and a time scale of 1, each frame closes 35% of
// the remaining turn.
void SmoothMouseLook::TurnView(float timeScale) {
    Transform& t = GetTransform();
    const Quat target = TargetRotation();
    const Time& time = GetTime();
    Quat next = target;
    // Right after the kit moved the player the view jumps to the new aim
    // instead of swinging there.
    if (time.gameTime > playerMovedTime + 0.1)
        next = Slerp(t.Rotation(), target, smoothSpeed * time.smoothFrameTime * 60.0f / timeScale);
    // Blending two level orientations can still tilt the view in between, so roll is dropped after
    // the blend.
    Vec3 euler = EulerAngles(next);
    t.SetRotation(EulerRotation(Vec3(euler.x, euler.y, 0.0f)));
}

}  // namespace fc
