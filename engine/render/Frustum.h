#pragma once
// The six planes of a view volume, for culling boxes that cannot be seen.

#include <array>

#include "engine/core/Math.h"

namespace fc {

class Frustum {
public:
    // From a clip-from-world matrix with OpenGL clip conventions (-w..w on every axis).
    explicit Frustum(const Mat4& viewProjection);

    // False only when the world-space box lies wholly outside one plane.
    bool IntersectsBox(Vec3 boxMin, Vec3 boxMax) const;

    // World-space bounds of a local box carried by `model`.
    static void TransformBox(const Mat4& model, Vec3 localMin, Vec3 localMax, Vec3& outMin,
                             Vec3& outMax);

private:
    std::array<Vec4, 6> planes_;  // xyz normal pointing inside, w offset
};

}  // namespace fc
