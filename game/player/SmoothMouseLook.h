#pragma once
// The look of the player's view: accumulates yaw and pitch from the aim
// surface's drag (or the pointer axes) and the saved sensitivity, clamps
// them, folds in weapon recoil and publishes the angles that the kit's camera,
// body and weapons read. In first person (thirdPerson false) it also turns
// its own object toward the resulting orientation, smoothed, with no roll.
//
// It lives on the kit's camera rig. Angles are degrees; positive rotationY
// looks up. Per frame, with input m (pointer pixels / 10) and time scale s:
// rotationX += m.x * sensitivityAmt * s, rotationY += m.y * sensitivityAmt * s.
// Nothing moves while canMouseLook is false or the game is paused.
//
// Fields set in the scene: sensitivity, the limits, smoothSpeed, useLimit,
// OnUI, invertVerticalLook. The kit writes sensitivityAmt (sights),
// recoilX / recoilY (weapons), thirdPerson / tpIdleCamRotate and
// playerMovedTime (camera control), dzAiming, and may overwrite rotationX,
// recoilX, horizontalDelta, xQuaternion, yQuaternion and originalRotation
// when it moves or re-aims the player.
//
// The stored "Sensitivity" is read once on start; values outside
// 0..kMaxSensitivity are refused with one log line.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class InputControl;
class KitPlayer;

class SmoothMouseLook : public Component {
  public:
    static constexpr float kMaxSensitivity = 100.0f;  // degrees per input unit

    Handle<InputControl> InputComponent;
    Handle<GameObject> playerObj;
    Handle<KitPlayer> FPSPlayerComponent;
    float sensitivity = 4.0f;     // degrees per input unit
    float sensitivityAmt = 4.0f;  // in effect (lowered down the sights)
    float minimumX = -360.0f;     // yaw limits, degrees
    float maximumX = 360.0f;
    float minimumY = -85.0f;  // pitch limits, degrees
    float maximumY = 85.0f;
    float rotationX = 0.0f;  // accumulated yaw, degrees
    float rotationY = 0.0f;  // accumulated pitch, degrees
    Quat xQuaternion = IdentityRotation();
    Quat yQuaternion = IdentityRotation();
    float inputY = 0.0f;            // pitch with the pending vertical recoil, degrees
    float horizontalDelta = 0.0f;   // last frame's yaw change, degrees in (-180, 180]
    float smoothSpeed = 0.35f;      // [Limit: >= 0]
    double playerMovedTime = -1.0;  // game seconds; when the kit last moved the player
    Quat originalRotation = IdentityRotation();
    Handle<GameObject> myTransform;
    float recoilX = 0.0f;  // pending recoil, degrees
    float recoilY = 0.0f;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = true;
    bool tpIdleCamRotate = false;
    bool useLimit = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    bool canMouseLook = false;
    bool OnUI = false;
    float pointerX = 0.0f;  // last drag delta / 10
    float pointerY = 0.0f;

    // The stored "Sensitivity", or the current sensitivity when absent or unusable.
    float getSensitivity() const;
    // Sets sensitivity and sensitivityAmt and stores the value.
    void SetSensitiviy(float value);
    void SetetXLimit();
    // The remainder of angle / 360 (sign of angle), then held to [min, max].
    static float ClampAngle(float angle, float min, float max);
    void setMouseData(Vec2 data);
    void allowAim(bool allow) { canMouseLook = allow; }
    // originalRotation * xQuaternion * yQuaternion: where first person looks.
    Quat TargetRotation() const { return originalRotation * xQuaternion * yQuaternion; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void FindPlayer();
    void Accumulate(float timeScale);
    void TurnView(float timeScale);
};

}  // namespace fc
