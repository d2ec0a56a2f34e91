#include "game/kit/KitCameraControl.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/kit/KitPlayerBody.h"

namespace fc {

void KitCameraControl::OnStart() {
    if (!playerObj) {
        Transform* parent = GetTransform().Parent();
        if (parent != nullptr) playerObj = parent->Root().Owner();
    }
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
    GetTransform().SetPositionAndRotation(DesiredPosition(), DesiredRotation());
}

}  // namespace fc
