#pragma once
// A component that can hand out its shape as world-space triangles: static
// colliders and mesh renderers. The navigation mesh builder collects these
// from the objects beneath a level.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

class GeometrySource {
public:
    virtual ~GeometrySource() = default;
    // Appends triangles in world space: three indices per triangle into `vertices`
    // (indices are offsets from the vertices' size on entry plus their own).
    virtual void AppendWorldTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int32_t>& indices) const = 0;
    // Whether this source describes walkable level geometry (static colliders do;
    // triggers and moving bodies do not).
    virtual bool IsStaticGeometry() const = 0;
};

}  // namespace fc
