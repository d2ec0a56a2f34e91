#pragma once
// A box collider, axis-aligned in its object's local space.

#include "engine/physics/Collider.h"

namespace fc {

// Designer-set fields:
//   size  (1,1,1)  full edge lengths in local space [m] [Limit: > 0 each; smaller is raised to 0.001]
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    ColliderShape Describe() const override;

protected:
    void AppendLocalTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
};

}  // namespace fc
