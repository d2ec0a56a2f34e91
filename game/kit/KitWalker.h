#pragma once
// The kit's walker on the player's root object: moves it from the input
// axes, toggles crouching on each press of crouchHold, and turns it: to
// coverRotation every frame while isWalkingForCover is set, otherwise by
// the look's yaw change.
//
// While the object's navigation agent is enabled the agent owns the
// position; the walker then only turns the object. With a dynamic rigid body
// the walker sets the body's horizontal velocity; otherwise it moves the
// transform.
//
// Designer fields:
//   walkSpeed    metres/second, 4 [Limit: >= 0]
//   crouchSpeed  metres/second, 1.8 [Limit: >= 0]
//   sprintSpeed  metres/second, 6.5 [Limit: >= 0]

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class InputControl;
class KitPlayer;
class NavAgent;
class RigidBody;

class KitWalker : public Component {
public:
    bool isWalkingForCover = false;
    Quat coverRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float inputX = 0.0f;  // movement input taken this frame, -1..1 (sideways)
    float inputY = 0.0f;  // forward
    bool sprintActive = false;
    bool crouched = false;  // toggled by each press of crouchHold
    float walkSpeed = 4.0f;
    float crouchSpeed = 1.8f;
    float sprintSpeed = 6.5f;

    // The velocity the walker asks for this frame (world, metres/second).
    Vec3 MoveVelocity() const { return moveVelocity_; }

protected:
    void OnUpdate() override;

private:
    void ReadInput(InputControl& input);
    void Turn();
    void Move();
    float Speed() const;

    Handle<KitPlayer> player_;
    Handle<InputControl> input_;
    Handle<NavAgent> agent_;
    Handle<RigidBody> body_;
    Vec3 moveVelocity_{0.0f};
    bool lastCrouchHold_ = false;
    bool linked_ = false;
};

}  // namespace fc
