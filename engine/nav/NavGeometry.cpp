/*
 * Stores shapes as local-space triangles and hands them out in world space. Each Add call takes
 * the vertex count before appending as its base, so shapes share no corners and earlier indices
 * stay valid.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/Transform.h"

namespace fc {

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddQuad(Vec3 center, Vec2 size) {
    const Vec3 h(size.x * 0.5f, 0.0f, size.y * 0.5f);
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), {center + Vec3(-h.x, 0, -h.z), center + Vec3(-h.x, 0, h.z),
                                     center + Vec3(h.x, 0, h.z), center + Vec3(h.x, 0, -h.z)});
    // The corners run round the rectangle, so both triangles share the diagonal from base to base
    // + 2.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavGeometry::AddBox(Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const auto base = static_cast<int32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    static constexpr int32_t kFaces[36] = {
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
    };
    // For a box added after one quad, base is 4 and the first face triangle 0, 4, 6 becomes 4, 8,
    // 10.
    for (int32_t f : kFaces) indices.push_back(base + f);
}

void NavGeometry::AppendWorldTriangles(std::vector<Vec3>& outVertices,
                                       std::vector<int32_t>& outIndices) const {
    // Read before appending, since the lists may already hold other sources' triangles: with 8
    // vertices there, local index 2 becomes 10.
    const auto base = static_cast<int32_t>(outVertices.size());
    const Transform& t = GetTransform();
    for (Vec3 v : vertices) outVertices.push_back(t.TransformPoint(v));
    for (int32_t i : indices) outIndices.push_back(base + i);
}

}  // namespace fc
