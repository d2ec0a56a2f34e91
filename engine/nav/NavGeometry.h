#pragma once
// Walkable level geometry given as explicit triangles, for levels (and tests)
// whose ground is not a collider: a component that hands its triangles to the
// navigation mesh build. The triangles are in the object's local space and
// follow its transform; winding does not matter.
//
// Designer-set fields:
//   vertices   local-space corners [metres]                       default: none
//   indices    three per triangle into `vertices`                  default: none
//   isStatic   counts as walkable level geometry                   default: true

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GeometrySource.h"
#include "engine/core/Math.h"

namespace fc {

class NavGeometry : public Component, public GeometrySource {
public:
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
    bool isStatic = true;

    // Appends the two triangles of a horizontal rectangle centred on `center`
    // with `size` (x by z). [metres]
    void AddQuad(Vec3 center, Vec2 size);
    // Appends the twelve triangles of a box centred on `center`. [metres]
    void AddBox(Vec3 center, Vec3 size);
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);

    void AppendWorldTriangles(std::vector<Vec3>& outVertices,
                              std::vector<int32_t>& outIndices) const override;
    bool IsStaticGeometry() const override { return isStatic; }
};

}  // namespace fc
