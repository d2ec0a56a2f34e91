/*
 * Describes a box and passes its centre and full edge lengths on for triangles, both before the
 * object's scale is applied.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ColliderTriangles.h"

namespace fc {

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int32_t>& indices) const {
    AppendBoxTriangles(center, size, vertices, indices);
}

}  // namespace fc
