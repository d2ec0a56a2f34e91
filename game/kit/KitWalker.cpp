#include "game/kit/KitWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/player/InputControl.h"

namespace fc {

namespace {
float DeadZoned(float v, float deadzone) {
    return std::fabs(v) < deadzone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Height of the probes that find the obstacle's face: lower things are steps.
constexpr float kKnee = 0.3f;
// Spacing of the rays that measure the obstacle's top and depth.
constexpr float kProbeStep = 0.05f;

// `v` held to [lo, hi]; NaN counts as lo.
float Within(float v, float lo, float hi) {
    return v >= lo ? std::min(v, hi) : lo;
}

// The arc's height over its base line, 0 at both ends and 1 in the middle,
// flat-topped: a vault rises steeply, stays high over the wall and drops.
float Profile(float s) {
    float u = 2.0f * s - 1.0f;
    float u2 = u * u;
    return 1.0f - u2 * u2;
}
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
    if (!input_)
        input_ = player != nullptr ? player->Input() : GetObject().GetComponent<InputControl>();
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
    if (input.jumpHold && !lastJumpHold_) jumpAsked_ = true;
    lastJumpHold_ = input.jumpHold;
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
    if (yaw != 0.0f)
        GetTransform().SetLocalRotation(AngleAxis(yaw, kUp) * GetTransform().LocalRotation());
}

float KitWalker::Speed() const {
    if (crouched) return crouchSpeed;
    return sprintActive ? sprintSpeed : walkSpeed;
}

void KitWalker::Move() {
    if (jumpAsked_ && !jump_.active) TakeOff();
    jumpAsked_ = false;
    if (jump_.active) {
        moveVelocity_ = Vec3(0.0f);
        StepArc();
        return;
    }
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

// ---------------------------------------------------------------- jumping

const RaycastHit* KitWalker::FirstStaticHit(Vec3 from, Vec3 direction, float distance) const {
    const PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return nullptr;
    // Only the level's own geometry is jumped over or landed on: soldiers,
    // bombs and debris move, and the player's own colliders go with it.
    staticHit_ = physics->RaycastStatic(from, direction, distance, kAllLayers, &GetTransform());
    return staticHit_ ? &*staticHit_ : nullptr;
}

float KitWalker::BodyRadius() const {
    if (const CapsuleCollider* capsule = GetObject().GetComponent<CapsuleCollider>())
        return capsule->radius;
    const NavAgent* agent = agent_.Get();
    return agent != nullptr ? agent->radius : 0.0f;
}

KitWalker::Arc KitWalker::PlanArc() const {
    const float reach = Within(jumpReach, 0.0f, 10.0f);
    const float clearance = Within(jumpClearance, 0.0f, 2.0f);
    const float tallest = Within(maxJumpHeight, 0.0f, 10.0f);
    Arc arc;
    arc.start = GetTransform().Position();
    arc.end = arc.start;
    arc.apex = Within(hopHeight, 0.0f, 10.0f);
    arc.duration = Within(jumpTime, 0.05f, 5.0f);
    Vec3 forward = GetTransform().Forward();
    forward.y = 0.0f;
    float length = glm::length(forward);
    if (!(length > 1e-4f)) return arc;
    forward /= length;

    const RaycastHit* face = FirstStaticHit(arc.start + kUp * kKnee, forward, reach);
    if (face == nullptr) return arc;
    const float nearEdge = face->distance;
    // Rays straight down from above the tallest jump find the top, step by
    // step, until they meet the ground again past the far side. Something
    // taller than the rays' start is not seen from above: no top, a hop.
    const float probeHeight = tallest + 1.0f;
    float top = -1.0f;
    float farEdge = nearEdge;
    for (float d = nearEdge + 0.5f * kProbeStep; d <= nearEdge + reach; d += kProbeStep) {
        Vec3 from = arc.start + forward * d + kUp * probeHeight;
        const RaycastHit* down = FirstStaticHit(from, -kUp, probeHeight + 0.5f);
        float rise = down != nullptr ? down->point.y - arc.start.y : -1.0f;
        if (rise < kKnee) break;
        top = std::max(top, rise);
        farEdge = d + 0.5f * kProbeStep;
    }
    if (top < kKnee || top > tallest) return arc;

    // Land as far past the far side as the take-off was before the near one
    // (at least the clearance), on whatever ground is there.
    const float radius = BodyRadius();
    const float before = std::max(nearEdge - radius, 0.0f);
    const float run = farEdge + radius + std::max(before, clearance);
    arc.end = arc.start + forward * run;
    if (const RaycastHit* ground = FirstStaticHit(arc.end + kUp * kKnee, -kUp, kKnee + 1.0f)) {
        arc.end.y = ground->point.y;
    }
    // The apex that keeps the feet jumpClearance above the top from the
    // moment the body's front reaches the near face until its back leaves
    // the far one; over a base line and a concave profile, the two ends of
    // that stretch are the tightest.
    const float need = top + clearance;
    const float drop = arc.end.y - arc.start.y;
    const float s1 = std::clamp(before / run, 0.1f, 0.9f);
    const float s2 = std::clamp((farEdge + radius) / run, s1, 0.9f);
    for (float sAt : {s1, s2}) arc.apex = std::max(arc.apex, (need - drop * sAt) / Profile(sAt));
    return arc;
}

void KitWalker::TakeOff() {
    KitPlayer* player = player_.Get();
    if (player != nullptr && player->IsDead()) return;
    jump_ = PlanArc();
    jump_.active = true;
    if (NavAgent* agent = agent_.Get(); agent != nullptr && agent->IsActiveAndEnabled()) {
        agent->SetEnabled(false);
        jump_.heldAgent = true;
    }
    if (RigidBody* body = body_.Get()) {
        jump_.wasKinematic = body->isKinematic;
        body->isKinematic = true;
    }
}

void KitWalker::StepArc() {
    NavAgent* agent = agent_.Get();
    if (agent != nullptr && agent->IsActiveAndEnabled()) {
        // Enabled by someone else mid-air (the route's run): it takes over
        // where the jump was going, not where the body hangs.
        agent->Warp(jump_.end);
        jump_.active = false;
        jump_.heldAgent = false;
        return;
    }
    jump_.elapsed += GetTime().frameTime;
    float s = std::clamp(jump_.elapsed / jump_.duration, 0.0f, 1.0f);
    Vec3 p = jump_.start + (jump_.end - jump_.start) * s + kUp * (jump_.apex * Profile(s));
    GetTransform().SetPosition(p);
    if (s >= 1.0f) Land();
}

void KitWalker::Land() {
    jump_.active = false;
    if (RigidBody* body = body_.Get()) {
        body->isKinematic = jump_.wasKinematic;
        if (!body->isKinematic) body->SetVelocity(Vec3(0.0f));
    }
    if (jump_.heldAgent) {
        if (NavAgent* agent = agent_.Get()) agent->SetEnabled(true);
        jump_.heldAgent = false;
    }
}

}  // namespace fc
