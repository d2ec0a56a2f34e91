#pragma once
// Triangle outlines of the primitive collider shapes in local space, wound
// counter-clockwise seen from outside (normals outward), for GeometrySource.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

void AppendBoxTriangles(Vec3 center, Vec3 size, std::vector<Vec3>& vertices,
                        std::vector<int32_t>& indices);
// A capsule along Y; halfCylinder 0 gives a sphere.
void AppendCapsuleTriangles(Vec3 center, float radius, float halfCylinder,
                            std::vector<Vec3>& vertices, std::vector<int32_t>& indices);

}  // namespace fc
