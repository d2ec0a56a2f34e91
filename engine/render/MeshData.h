#pragma once
// Triangles of one mesh in its own space. Winding: cross(b - a, c - a)
// points out of the surface (the side that is lit and drawn).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

struct MeshVertex {
    Vec3 position;  // metres
    Vec3 normal;    // unit length
    Vec2 uv;        // 0..1
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

}  // namespace fc
