/*
 * Builds the camera's view and projection matrices and converts between world points and window
 * pixels, whose origin is the top left with y down. WorldToScreenPoint goes through both matrices,
 * while ScreenPointToRay works directly from the field of view and pose, so the two must keep the
 * same conventions.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fc {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The world and camera frames are both left-handed (+Z forward), so the
    // view is the plain inverse of the camera pose; the left-handed projection
    // then keeps +X on the right of the picture.
    Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    float nearZ = std::max(nearClip, 1e-4f);
    // Keeps the depth range from collapsing to zero: near 0.1 with far 0.05 gives far 0.1001.
    float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 windowSize) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(windowSize.x / windowSize.y) * view;
    // Avoids dividing by zero for points level with the camera. The returned z is view depth,
    // negative behind the camera, where x and y come out mirrored.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * windowSize.x, (0.5f - ndc.y * 0.5f) * windowSize.y, view.z};
}

void Camera::ScreenPointToRay(Vec2 pixel, Vec2 windowSize, Vec3& origin, Vec3& direction) const {
    Vec2 ndc(pixel.x / windowSize.x * 2.0f - 1.0f, 1.0f - pixel.y / windowSize.y * 2.0f);
    // This clamp must match ProjectionMatrix, or rays drift from the drawn picture. At 90 degrees
    // in an 800x600 window, pixel (800, 300) gives local (1.333, 0, 1).
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    float aspect = windowSize.x / windowSize.y;
    Vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    origin = t.Position();
    direction = glm::normalize(t.Rotation() * local);
}

void Camera::OnEnable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Add(*this);
}

void Camera::OnDisable() {
    if (auto* rs = GetWorld().GetSystem<RenderSystem>()) rs->Remove(*this);
}

void Camera::OnDestroy() { OnDisable(); }

}  // namespace fc
