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
// Each press of jumpHold jumps along the object's facing. The static level
// geometry within jumpReach ahead (a cover wall) is measured with rays: the
// arc clears its top and its far side by jumpClearance, the body's capsule
// radius included, and lands past it on the ground there. With nothing
// ahead, or something taller than maxJumpHeight, the jump is a hop of
// hopHeight on the spot. The arc owns the position from take-off to landing:
// the rigid body is kinematic meanwhile and an enabled navigation agent is
// held (disabled, then enabled again at the landing point); an agent enabled
// by someone else mid-air ends the arc at the landing point at once.
//
// Designer fields:
//   walkSpeed      metres/second, 4 [Limit: >= 0]
//   crouchSpeed    metres/second, 1.8 [Limit: >= 0]
//   sprintSpeed    metres/second, 6.5 [Limit: >= 0]
//   jumpTime       seconds from take-off to landing, 0.8 [Limit: 0.05..5]; the
//                  route starts its run 0.9 s after its jump press
//   jumpReach      metres ahead searched for the obstacle, 2.5 [Limit: 0..10]
//   jumpClearance  metres kept over and past the obstacle, 0.25 [Limit: 0..2]
//   maxJumpHeight  metres above the feet: the tallest obstacle jumped, 2.5 [Limit: 0..10]
//   hopHeight      metres, 0.5 [Limit: 0..10]
// Jump values outside their limits (or NaN) count as the nearest limit (the
// lower one for NaN).

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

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
    float jumpTime = 0.8f;
    float jumpReach = 2.5f;
    float jumpClearance = 0.25f;
    float maxJumpHeight = 2.5f;
    float hopHeight = 0.5f;

    // The velocity the walker asks for this frame (world, metres/second).
    Vec3 MoveVelocity() const { return moveVelocity_; }
    // True from take-off to landing.
    bool IsJumping() const { return jump_.active; }
    // Where the jump under way (or the last one) lands (world, metres).
    Vec3 JumpLanding() const { return jump_.end; }

  protected:
    void OnUpdate() override;

  private:
    // One jump: a straight line from start to end with a flat-topped bump of
    // `apex` metres on top of it, over `duration` seconds.
    struct Arc {
        bool active = false;
        Vec3 start{0.0f};
        Vec3 end{0.0f};
        float apex = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool wasKinematic = false;
        bool heldAgent = false;
    };

    void ReadInput(InputControl& input);
    void Turn();
    void Move();
    float Speed() const;
    void TakeOff();
    Arc PlanArc() const;
    void StepArc();
    void Land();
    const RaycastHit* FirstStaticHit(Vec3 from, Vec3 direction, float distance) const;
    float BodyRadius() const;

    Handle<KitPlayer> player_;
    Handle<InputControl> input_;
    Handle<NavAgent> agent_;
    Handle<RigidBody> body_;
    Vec3 moveVelocity_{0.0f};
    bool lastCrouchHold_ = false;
    bool lastJumpHold_ = false;
    bool jumpAsked_ = false;
    bool linked_ = false;
    Arc jump_;
    mutable std::optional<RaycastHit> staticHit_;  // the last probe's hit
};

}  // namespace fc
