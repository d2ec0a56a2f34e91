/*
 * Builds closed triangle outlines of boxes and capsules, appended to lists that may already hold
 * other shapes. Each builder notes the vertex count on entry, adds its points, then indexes them
 * relative to that base. Winding is not planned per face: AddOutward corrects each triangle
 * against the shape's centre, which works because both shapes are convex.
 */
#include "engine/physics/ColliderTriangles.h"

#include <cmath>

namespace fc {

namespace {

constexpr int kSegments = 12;  // around the axis
constexpr int kRings = 4;      // per half sphere

// Adds triangle (a, b, c), flipped if needed so its normal points away from `inside`.
void AddOutward(std::vector<Vec3>& v, std::vector<int32_t>& idx, int32_t a, int32_t b, int32_t c,
                Vec3 inside) {
    Vec3 n = glm::cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                        v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
    Vec3 mid = (v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)] + v[static_cast<size_t>(c)]) / 3.0f;
    // A negative dot means the normal points back towards `inside`; swapping two corners reverses
    // it. A triangle with a zero normal is kept as it is.
    if (glm::dot(n, mid - inside) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

}  // namespace

void AppendBoxTriangles(Vec3 center, Vec3 size, std::vector<Vec3>& vertices,
                        std::vector<int32_t>& indices) {
    const auto base = static_cast<int32_t>(vertices.size());
    Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z, so corner 5 is (+x, -y, +z).
        vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Each face as two triangles of its four corners (bit `axis` fixed).
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << ((axis + 1) % 3);
        const int w = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int c0 = side ? (1 << axis) : 0;
            // Walks round the face by changing one bit at a time: axis 0, side 1 gives corners 1,
            // 3, 7, 5, so q[0] to q[2] is a diagonal.
            int32_t q[4] = {base + c0, base + (c0 | u), base + (c0 | u | w), base + (c0 | w)};
            AddOutward(vertices, indices, q[0], q[1], q[2], center);
            AddOutward(vertices, indices, q[0], q[2], q[3], center);
        }
    }
}

void AppendCapsuleTriangles(Vec3 center, float radius, float halfCylinder, std::vector<Vec3>& vertices,
                            std::vector<int32_t>& indices) {
    const auto base = static_cast<int32_t>(vertices.size());
    // Rings from the top pole to the bottom pole; the two middle rings bound the cylinder.
    const int rings = 2 * kRings;
    vertices.push_back(center + Vec3(0.0f, halfCylinder + radius, 0.0f));
    for (int r = 1; r < rings; ++r) {
        const bool upper = r <= kRings;
        const float a = static_cast<float>(upper ? r : r - 1) / static_cast<float>(rings - 1);
        const float polar = a * 3.14159265f;  // 0 at the top pole
        const float y = radius * std::cos(polar) + (upper ? halfCylinder : -halfCylinder);
        const float ringRadius = radius * std::sin(polar);
        for (int s = 0; s < kSegments; ++s) {
            const float az = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
            vertices.push_back(center + Vec3(ringRadius * std::cos(az), y, ringRadius * std::sin(az)));
        }
    }
    vertices.push_back(center - Vec3(0.0f, halfCylinder + radius, 0.0f));
    const int32_t top = base;
    const int32_t bottom = static_cast<int32_t>(vertices.size()) - 1;
    // Rings count from 1 because the top pole takes slot 0. The modulo closes the ring: ring(2, 3)
    // is base + 16, and ring(1, 12) is ring(1, 0).
    auto ring = [&](int r, int s) { return base + 1 + (r - 1) * kSegments + (s % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
        AddOutward(vertices, indices, top, ring(1, s), ring(1, s + 1), center);
        AddOutward(vertices, indices, bottom, ring(rings - 1, s + 1), ring(rings - 1, s), center);
        for (int r = 1; r < rings - 1; ++r) {
            AddOutward(vertices, indices, ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), center);
            AddOutward(vertices, indices, ring(r, s), ring(r + 1, s + 1), ring(r, s + 1), center);
        }
    }
}

}  // namespace fc
