#pragma once
// A capsule collider along its object's local Y axis: a cylinder with two
// half-sphere caps. The object's Y scale stretches the height, the larger of
// its X and Z scales the radius.

#include "engine/physics/Collider.h"

namespace fc {

// Designer-set fields:
//   radius  0.5  [m] [Limit: > 0; smaller is raised to 0.001]
//   height  2    end to end, caps included [m] [Limit: >= 2 * radius; shorter is a sphere]
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape Describe() const override;

protected:
    void AppendLocalTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
};

}  // namespace fc
