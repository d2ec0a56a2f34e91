#include "game/kit/KitWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/player/InputControl.h"

namespace fc {

namespace {
float DeadZoned(float v, float deadzone) { return std::fabs(v) < deadzone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }
}  // namespace

void KitWalker::OnUpdate() {
    if (!linked_) {
        // Looked up once: all of these live on the player's root with the walker.
        GameObject& self = GetObject();
        player_ = self.GetComponent<KitPlayer>();
        agent_ = self.GetComponent<NavAgent>();
        body_ = self.GetComponent<RigidBody>();
        linked_ = true;
    }
    KitPlayer* player = player_.Get();
    if (!input_) input_ = player != nullptr ? player->Input() : GetObject().GetComponent<InputControl>();
    InputControl* input = input_.Get();
    if (input == nullptr || (player != nullptr && (player->IsDead() || player->restarting))) {
        inputX = inputY = 0.0f;
        sprintActive = false;
    } else {
        ReadInput(*input);
    }
    Turn();
    Move();
}

void KitWalker::ReadInput(InputControl& input) {
    if (input.crouchHold && !lastCrouchHold_) crouched = !crouched;
    lastCrouchHold_ = input.crouchHold;
    inputX = DeadZoned(input.moveX, input.deadzone);
    inputY = DeadZoned(input.moveY, input.deadzone);
    sprintActive = input.sprintHold && !crouched && inputY > 0.0f;
}

void KitWalker::Turn() {
    KitPlayer* player = player_.Get();
    KitCameraControl* cam = player != nullptr ? player->CameraControlComponent.Get() : nullptr;
    // Look yaw taken while the route turns the player is dropped, not saved up.
    float yaw = cam != nullptr ? cam->TakeYawChange() : 0.0f;
    if (isWalkingForCover) {
        GetTransform().SetLocalRotation(coverRotation);
        return;
    }
    if (yaw != 0.0f) GetTransform().SetLocalRotation(AngleAxis(yaw, kUp) * GetTransform().LocalRotation());
}

float KitWalker::Speed() const {
    if (crouched) return crouchSpeed;
    return sprintActive ? sprintSpeed : walkSpeed;
}

void KitWalker::Move() {
    Transform& t = GetTransform();
    Vec3 forward = t.Forward();
    forward.y = 0.0f;
    Vec3 right = t.Right();
    right.y = 0.0f;
    Vec3 wish = right * inputX + forward * inputY;
    float len = glm::length(wish);
    if (len > 1.0f) wish /= len;
    moveVelocity_ = wish * Speed();
    NavAgent* agent = agent_.Get();
    if (agent != nullptr && agent->IsActiveAndEnabled()) return;  // the agent owns the position
    RigidBody* body = body_.Get();
    if (body != nullptr && body->IsActiveAndEnabled() && !body->isKinematic) {
        Vec3 v = body->Velocity();
        bool drifting = v.x != 0.0f || v.z != 0.0f;
        if (len > 0.0f || drifting) body->SetVelocity(Vec3(moveVelocity_.x, v.y, moveVelocity_.z));
        return;
    }
    if (len > 0.0f) t.SetPosition(t.Position() + moveVelocity_ * GetTime().frameTime);
}

}  // namespace fc
