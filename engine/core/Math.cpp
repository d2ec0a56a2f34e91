#include "engine/core/Math.h"

#include <cmath>

namespace fc {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (!(len > 1e-8f)) return IdentityRotation();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat EulerRotation(Vec3 degrees) {
    Quat yaw = glm::angleAxis(degrees.y * kDegToRad, kUp);
    Quat pitch = glm::angleAxis(degrees.x * kDegToRad, kRight);
    Quat roll = glm::angleAxis(degrees.z * kDegToRad, kForward);
    return yaw * pitch * roll;
}

Vec3 EulerAngles(Quat q) {
    // Matrix of q = Ry * Rx * Rz; read pitch from element (1,2) and the rest around it.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sinPitch = -m[2][1];
    sinPitch = glm::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only yaw - roll (looking down) or yaw + roll (up) is known;
        // fold it all into yaw.
        float s01 = sinPitch > 0.0f ? m[1][0] : -m[1][0];
        yaw = std::atan2(s01, m[0][0]);
        roll = 0.0f;
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (!(len > 1e-8f)) return IdentityRotation();
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward is parallel to up: any perpendicular right axis will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, glm::clamp(t, 0.0f, 1.0f)); }

}  // namespace fc
