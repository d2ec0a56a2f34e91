#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>

namespace fc {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 20;  // around the Y axis: smooth enough at phone sizes, cheap to draw
constexpr int kRings = 10;     // per half sphere

struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // (outward in the radius direction, along Y)
};

uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds the triangle with the outward winding: the order is decided by the
// vertices' own normals, so every generator below can ignore winding.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = m.vertices[a].position;
    Vec3 face = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    if (glm::dot(face, face) < 1e-12f) return;  // degenerate (at a pole)
    Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(MeshData& m, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
    uint32_t i0 = AddVertex(m, centre - u - v, normal, {0.0f, 1.0f});
    uint32_t i1 = AddVertex(m, centre + u - v, normal, {1.0f, 1.0f});
    uint32_t i2 = AddVertex(m, centre + u + v, normal, {1.0f, 0.0f});
    uint32_t i3 = AddVertex(m, centre - u + v, normal, {0.0f, 0.0f});
    AddTriangle(m, i0, i1, i2);
    AddTriangle(m, i0, i2, i3);
}

// Turns a profile (radius, height) around the Y axis.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    const uint32_t row = kSegments + 1;  // one extra column for the texture seam
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= kSegments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
            float s = std::sin(a), c = std::cos(a);
            Vec3 n = glm::normalize(Vec3(p.normal.x * s, p.normal.y, p.normal.x * c));
            Vec2 uv(static_cast<float>(j) / kSegments,
                    1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1));
            AddVertex(m, {p.radius * s, p.y, p.radius * c}, n, uv);
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
            uint32_t a = first + i * row + j, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(m, a, b, d);
            AddTriangle(m, a, d, c);
        }
    }
}

void Disc(MeshData& m, float y, float radius, float facing) {
    Vec3 n(0.0f, facing, 0.0f);
    uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
        AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
        AddTriangle(m, centre, first + j, first + j + 1);
    }
}

// Half-sphere profile points from the pole of `sign` (-1 bottom, +1 top) to the equator
// or back, with the centre of the sphere at `centreY`.
void HemisphereProfile(std::vector<ProfilePoint>& out, float centreY, bool bottom) {
    for (int i = 0; i <= kRings; ++i) {
        float t = static_cast<float>(i) / kRings;              // 0..1
        float lat = bottom ? (-0.5f + 0.5f * t) * kPi : 0.5f * t * kPi;  // radians
        out.push_back({0.5f * std::cos(lat), centreY + 0.5f * std::sin(lat),
                       {std::cos(lat), std::sin(lat)}});
    }
}

void Cube(MeshData& m) {
    const std::array<Vec3, 3> axes{kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a) {
        Vec3 n = axes[a], u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
        AddQuad(m, n * 0.5f, n, u, v);
        AddQuad(m, -n * 0.5f, -n, u, v);
    }
}

void Sphere(MeshData& m) {
    std::vector<ProfilePoint> p;
    HemisphereProfile(p, 0.0f, true);
    p.pop_back();  // the equator is the first point of the top half
    HemisphereProfile(p, 0.0f, false);
    Lathe(m, p);
}

void Capsule(MeshData& m) {
    std::vector<ProfilePoint> p;
    HemisphereProfile(p, -0.5f, true);
    HemisphereProfile(p, 0.5f, false);
    Lathe(m, p);
}

void Cylinder(MeshData& m) {
    Lathe(m, {{0.5f, -1.0f, {1.0f, 0.0f}}, {0.5f, 1.0f, {1.0f, 0.0f}}});
    Disc(m, 1.0f, 0.5f, 1.0f);
    Disc(m, -1.0f, 0.5f, -1.0f);
}

void Cone(MeshData& m) {
    Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    Lathe(m, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}});
    Disc(m, -0.5f, 0.5f, -1.0f);
}

void Bounds(MeshData& m) {
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveShape shape) {
    MeshData m;
    switch (shape) {
        case PrimitiveShape::Cube: Cube(m); break;
        case PrimitiveShape::Sphere: Sphere(m); break;
        case PrimitiveShape::Capsule: Capsule(m); break;
        case PrimitiveShape::Cylinder: Cylinder(m); break;
        case PrimitiveShape::Plane: AddQuad(m, Vec3(0.0f), kUp, kRight * 5.0f, kForward * 5.0f); break;
        case PrimitiveShape::Cone: Cone(m); break;
        case PrimitiveShape::Quad: AddQuad(m, Vec3(0.0f), -kForward, kRight * 0.5f, kUp * 0.5f); break;
    }
    Bounds(m);
    return m;
}

const MeshData& PrimitiveMeshes::Get(PrimitiveShape shape) {
    static const std::array<MeshData, kPrimitiveShapeCount> meshes = [] {
        std::array<MeshData, kPrimitiveShapeCount> all;
        for (int i = 0; i < kPrimitiveShapeCount; ++i) all[i] = Build(static_cast<PrimitiveShape>(i));
        return all;
    }();
    return meshes[static_cast<size_t>(shape)];
}

}  // namespace fc
