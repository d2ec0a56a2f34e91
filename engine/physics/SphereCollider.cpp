/*
 * Describes the sphere as plain shape data, and gets its triangles from the capsule routine by
 * passing zero as the third argument.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ColliderTriangles.h"

namespace fc {

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int32_t>& indices) const {
    AppendCapsuleTriangles(center, radius, 0.0f, vertices, indices);
}

}  // namespace fc
