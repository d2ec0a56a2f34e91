#pragma once
// A sphere collider. A non-uniform object scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace fc {

// Designer-set fields:
//   radius  0.5  [m] [Limit: > 0; smaller is raised to 0.001]
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Describe() const override;

protected:
    void AppendLocalTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
};

}  // namespace fc
