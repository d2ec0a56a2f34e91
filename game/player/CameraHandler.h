#pragma once
// Head bobbing of the camera: a vertical sine offset added to the camera's
// local position every frame while bobbing is on. It runs in late update, so
// on the kit's camera rig (added after the rig's camera control) it moves the
// camera from where the control has just placed it for this frame.
//
// Fields set in the scene: isBobbing, bobbingSpeed, bobbingAmount, midPoint,
// horizontal, vertical. Registers itself with the mission controller on start.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class CameraHandler : public Component {
  public:
    bool isBobbing = false;
    float bobbingSpeed = 0.18f;  // radians per frame
    float bobbingAmount = 0.2f;  // metres
    float midPoint = 0.0f;
    float waveSlice = 0.0f;
    float timer = 0.0f;  // radians, kept in 0..2 pi
    float translateChange = 0.0f;
    float totalAxes = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    Vec3 tempPos{0.0f};

  protected:
    void OnStart() override;
    void OnLateUpdate() override;
};

}  // namespace fc
