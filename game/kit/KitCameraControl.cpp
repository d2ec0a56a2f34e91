#include "game/kit/KitCameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/kit/KitPlayerBody.h"
#include "game/player/SmoothMouseLook.h"

namespace fc {

namespace {
// Yaw of `q`'s forward in degrees, 0 along +Z, 90 along +X.
float Heading(Quat q) {
    Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The smallest turn between two headings, degrees in [0, 180].
float TurnBetween(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

// Turns below this are rounding, not someone else's turn. [degrees]
constexpr float kHeadingSlack = 0.01f;
}  // namespace

void KitCameraControl::OnStart() {
    if (!playerObj) {
        Transform* parent = GetTransform().Parent();
        if (parent != nullptr) playerObj = parent->Root().Owner();
    }
    if (!look) look = GetObject().GetComponent<SmoothMouseLook>();
}

void KitCameraControl::OnLateUpdate() {
    SyncLook();
    PlaceCamera();
}

void KitCameraControl::SyncLook() {
    SmoothMouseLook* l = look.Get();
    GameObject* player = Player();
    if (l == nullptr || player == nullptr) return;
    l->thirdPerson = thirdPersonActive;
    l->tpIdleCamRotate = thirdPersonActive;
    Transform& p = player->transform;
    const float heading = Heading(p.Rotation());
    const float lookYaw = l->rotationX + l->recoilX;
    if (!synced_ || TurnBetween(heading, syncedHeading_) > kHeadingSlack) {
        ReAim(*l, heading);
    } else if (lookYaw != syncedLookYaw_) {
        // The look turned: the player turns with it, and the camera below it
        // keeps the orientation the look gave it.
        Quat view = GetTransform().Rotation();
        syncedHeading_ = Heading(l->originalRotation) + lookYaw;
        syncedLookYaw_ = lookYaw;
        p.SetRotation(AngleAxis(syncedHeading_, kUp));
        GetTransform().SetRotation(view);
    }
    pitch = std::clamp(-(l->rotationY + l->recoilY), minimumPitch, maximumPitch);
}

void KitCameraControl::ReAim(SmoothMouseLook& l, float heading) {
    l.originalRotation = AngleAxis(heading, kUp);
    l.rotationX = 0.0f;
    l.recoilX = 0.0f;
    l.horizontalDelta = 0.0f;
    l.xQuaternion = IdentityRotation();
    l.yQuaternion = AngleAxis(l.rotationY + l.recoilY, -kRight);
    l.playerMovedTime = GetTime().gameTime;
    syncedHeading_ = heading;
    syncedLookYaw_ = 0.0f;
    synced_ = true;
    // An idle look turns nothing: in first person the view follows the
    // player here.
    if (!thirdPersonActive) GetTransform().SetRotation(l.TargetRotation());
}

void KitCameraControl::AddLook(float yawDegrees, float pitchDegrees) {
    pendingYaw_ += yawDegrees;
    pitch = std::clamp(pitch + pitchDegrees, minimumPitch, maximumPitch);
}

float KitCameraControl::TakeYawChange() {
    float yaw = pendingYaw_;
    pendingYaw_ = 0.0f;
    return yaw;
}

GameObject* KitCameraControl::Player() const {
    return playerObj.Get();
}

GameObject* KitCameraControl::Head() {
    if (!headBone) {
        GameObject* player = Player();
        KitPlayerBody* body =
            player != nullptr ? player->GetComponentInChildren<KitPlayerBody>() : nullptr;
        if (body != nullptr) headBone = body->head;
    }
    return headBone.Get();
}

Quat KitCameraControl::DesiredRotation() const {
    GameObject* player = Player();
    Vec3 forward = player != nullptr ? player->transform.Forward() : kForward;
    forward.y = 0.0f;
    // The player's heading, then the look pitch about the camera's own right axis.
    return LookRotation(forward) * AngleAxis(pitch, kRight);
}

Vec3 KitCameraControl::DesiredPosition() {
    GameObject* player = Player();
    if (player == nullptr) return GetTransform().Position();
    const Transform& p = player->transform;
    if (!thirdPersonActive) {
        GameObject* head = Head();
        Vec3 base =
            head != nullptr ? head->transform.Position() : p.Position() + kUp * shoulderHeight;
        return base + p.Rotation() * eyeOffset;
    }
    return ThirdPersonPosition(p);
}

Vec3 KitCameraControl::ThirdPersonPosition(const Transform& player) const {
    Quat view = DesiredRotation();
    Vec3 pivot = player.Position() + kUp * shoulderHeight;
    Vec3 right = view * kRight;
    right.y = 0.0f;
    if (glm::length(right) > 1e-5f) right = glm::normalize(right);
    return pivot + right * offset.x + kUp * offset.y - (view * kForward) * zoomDistance;
}

Vec3 KitCameraControl::ThirdPersonPointAhead(float ahead) const {
    GameObject* player = Player();
    if (player == nullptr) return GetTransform().Position();
    // Along the camera's own facing: whoever turned it last (the look, or a
    // scripted player) decides where the crosshair is.
    return ThirdPersonPosition(player->transform) +
           GetTransform().Forward() * (zoomDistance + std::max(ahead, 0.0f));
}

void KitCameraControl::PlaceCamera() {
    // In first person a look turns the camera itself (smoothed); only the
    // position is the control's.
    if (!thirdPersonActive && look) {
        GetTransform().SetPosition(DesiredPosition());
        return;
    }
    GetTransform().SetPositionAndRotation(DesiredPosition(), DesiredRotation());
}

}  // namespace fc
