/*
 * Describes a capsule and converts its full height to the half cylinder length the triangle
 * builder takes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/ColliderTriangles.h"

namespace fc {

ColliderShape CapsuleCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

void CapsuleCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int32_t>& indices) const {
    // Height 2 with radius 0.5 gives 0.5; height 0.6 gives -0.2, clamped to 0, a sphere.
    AppendCapsuleTriangles(center, radius, std::max(0.5f * height - radius, 0.0f), vertices, indices);
}

}  // namespace fc
