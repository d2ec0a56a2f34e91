#pragma once
// Vector and rotation types shared by engine and game.
//
// Axes: +X right, +Y up, +Z forward. Rotations are unit quaternions applied to
// vectors as ordinary products (q * v); a positive angle about +Y turns +Z
// towards +X, a positive angle about +X turns +Z towards -Y (looks down).
// Euler angles are in degrees and are applied roll (Z) first, then pitch (X),
// then yaw (Y): q = yaw * pitch * roll.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace fc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

// Rotation from Euler angles in degrees (see the axis note above).
Quat EulerRotation(Vec3 degrees);

// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(Quat q);

// Rotation whose forward (+Z) points along `forward` with `up` as close to +Y as possible.
// A zero-length forward gives identity; a forward parallel to up picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Spherical interpolation by t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);

}  // namespace fc
