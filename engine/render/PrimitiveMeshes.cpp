/*
 * Generates the vertices, indices and bounds of the built-in shapes. Build picks a generator by
 * shape: flat faces go through AddQuad, while round shapes sweep a profile with Lathe and close
 * flat ends with Disc. They all append to one MeshData through AddVertex and AddTriangle. Get and
 * GetShadowCaster each fill a static table on their first call and return references into it, so
 * callers share the meshes. Shadow casters also pass through Weld after Build.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fc {

namespace {

constexpr float kPi = 3.14159265358979f;
// Tessellation per level of detail: around the Y axis, and rings per half
// sphere. The coarse levels keep hundreds of distant props cheap, which
// matters most on software rasterisers where every triangle costs.
struct Tessellation {
    int segments;
    int rings;
};
// Indexed by lod. Segments and rings multiply: a sphere has 600 triangles at {20, 8} but 48 at {8,
// 2}, not counting the empty ones dropped at the poles.
constexpr Tessellation kLevels[kMeshLodCount] = {{20, 8}, {12, 4}, {8, 2}};
// Shadow casters: only the outline seen from the sun shows, a few texels wide.
constexpr Tessellation kCasterLevel{6, 1};
// Picture heights (pixels) from which level 0 and level 1 are used.
constexpr float kLodPixels[kMeshLodCount - 1] = {200.0f, 80.0f};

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
    // This is four times the squared area. Float cosines at a pole come out slightly off zero, so
    // a test for exactly zero would let slivers through.
    if (glm::dot(face, face) < 1e-12f) return;  // degenerate (at a pole)
    Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // After the swap, (b - a) x (c - a) points to the same side as the summed normals, so vertices
    // need their real normals before triangles are added.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// u and v are half-extents: the plane's 5 gives 10 m. Each quad gets four vertices of its own, so
// neighbouring cube faces keep separate normals and a sharp edge.
void AddQuad(MeshData& m, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
    uint32_t i0 = AddVertex(m, centre - u - v, normal, {0.0f, 1.0f});
    uint32_t i1 = AddVertex(m, centre + u - v, normal, {1.0f, 1.0f});
    uint32_t i2 = AddVertex(m, centre + u + v, normal, {1.0f, 0.0f});
    uint32_t i3 = AddVertex(m, centre - u + v, normal, {0.0f, 0.0f});
    AddTriangle(m, i0, i1, i2);
    AddTriangle(m, i0, i2, i3);
}

// Turns a profile (radius, height) around the Y axis.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    const uint32_t row = segments + 1;  // one extra column for the texture seam
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / segments;
            float s = std::sin(a), c = std::cos(a);
            Vec3 n = glm::normalize(Vec3(p.normal.x * s, p.normal.y, p.normal.x * c));
            // The second coordinate follows the point's index, not its height: 1 at the first
            // point, 0 at the last. A profile needs at least two points, or this divides by zero.
            Vec2 uv(static_cast<float>(j) / segments,
                    1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1));
            AddVertex(m, {p.radius * s, p.y, p.radius * c}, n, uv);
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // Corners a and b lie on one profile row, c and d on the next. With 6 segments a row
            // has 7 vertices, so i = 1, j = 2 gives first + 9, 10, 16 and 17.
            uint32_t a = first + i * row + j, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(m, a, b, d);
            AddTriangle(m, a, d, c);
        }
    }
}

// A fan around a centre vertex. The rim is added anew instead of reusing Lathe's, because a vertex
// holds one normal and these point along Y.
void Disc(MeshData& m, float y, float radius, float facing, int segments) {
    Vec3 n(0.0f, facing, 0.0f);
    uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float a = 2.0f * kPi * static_cast<float>(j) / segments;
        AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        AddTriangle(m, centre, first + j, first + j + 1);
    }
}

// Half-sphere profile points, bottom pole to equator or equator to top pole,
// with the centre of the sphere at `centreY`.
void HemisphereProfile(std::vector<ProfilePoint>& out, float centreY, bool bottom, int rings) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;              // 0..1
        float lat = bottom ? (-0.5f + 0.5f * t) * kPi : 0.5f * t * kPi;  // radians
        out.push_back({0.5f * std::cos(lat), centreY + 0.5f * std::sin(lat),
                       {std::cos(lat), std::sin(lat)}});
    }
}

void Cube(MeshData& m) {
    const std::array<Vec3, 3> axes{kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a) {
        // The other two axes follow cyclically: a = 0 takes kRight as normal, half of kUp as u and
        // half of kForward as v.
        Vec3 n = axes[a], u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
        AddQuad(m, n * 0.5f, n, u, v);
        AddQuad(m, -n * 0.5f, -n, u, v);
    }
}

void Sphere(MeshData& m, Tessellation t) {
    std::vector<ProfilePoint> p;
    HemisphereProfile(p, 0.0f, true, t.rings);
    p.pop_back();  // the equator is the first point of the top half
    HemisphereProfile(p, 0.0f, false, t.rings);
    Lathe(m, p, t.segments);
}

void Capsule(MeshData& m, Tessellation t) {
    std::vector<ProfilePoint> p;
    HemisphereProfile(p, -0.5f, true, t.rings);
    // Both equators stay, at y = -0.5 and 0.5: the band Lathe lays between them is the straight
    // side.
    HemisphereProfile(p, 0.5f, false, t.rings);
    Lathe(m, p, t.segments);
}

void Cylinder(MeshData& m, Tessellation t) {
    Lathe(m, {{0.5f, -1.0f, {1.0f, 0.0f}}, {0.5f, 1.0f, {1.0f, 0.0f}}}, t.segments);
    Disc(m, 1.0f, 0.5f, 1.0f, t.segments);
    Disc(m, -1.0f, 0.5f, -1.0f, t.segments);
}

void Cone(MeshData& m, Tessellation t) {
    // Perpendicular to the slanted side: from (0.5, -0.5) to (0, 0.5) that runs along (-0.5, 1),
    // and 1 * -0.5 + 0.5 * 1 = 0.
    Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    Lathe(m, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}}, t.segments);
    Disc(m, -0.5f, 0.5f, -1.0f, t.segments);
}

void Bounds(MeshData& m) {
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveShape shape, int lod) {
    Tessellation t = lod < 0 ? kCasterLevel : kLevels[lod];
    return Build(shape, t.segments, t.rings);
}

MeshData PrimitiveMeshes::Build(PrimitiveShape shape, int segments, int rings) {
    MeshData m;
    Tessellation t{segments, rings};
    switch (shape) {
        case PrimitiveShape::Cube: Cube(m); break;
        case PrimitiveShape::Sphere: Sphere(m, t); break;
        case PrimitiveShape::Capsule: Capsule(m, t); break;
        case PrimitiveShape::Cylinder: Cylinder(m, t); break;
        case PrimitiveShape::Plane: AddQuad(m, Vec3(0.0f), kUp, kRight * 5.0f, kForward * 5.0f); break;
        case PrimitiveShape::Cone: Cone(m, t); break;
        case PrimitiveShape::Quad: AddQuad(m, Vec3(0.0f), -kForward, kRight * 0.5f, kUp * 0.5f); break;
    }
    // Bounds reads the first vertex, so a new shape must have a case above that adds some.
    Bounds(m);
    return m;
}

const MeshData& PrimitiveMeshes::Get(PrimitiveShape shape, int lod) {
    using Table = std::array<std::array<MeshData, kMeshLodCount>, kPrimitiveShapeCount>;
    // All 21 meshes are built on the first call, and the language makes other threads wait until
    // that is done.
    static const Table meshes = [] {
        Table all;
        for (int i = 0; i < kPrimitiveShapeCount; ++i) {
            for (int l = 0; l < kMeshLodCount; ++l) all[i][l] = Build(static_cast<PrimitiveShape>(i), l);
        }
        return all;
    }();
    return meshes[static_cast<size_t>(shape)][static_cast<size_t>(std::clamp(lod, 0, kMeshLodCount - 1))];
}

MeshData PrimitiveMeshes::Weld(const MeshData& mesh) {
    MeshData out;
    out.boundsMin = mesh.boundsMin;
    out.boundsMax = mesh.boundsMax;
    std::vector<uint32_t> remap(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& p = mesh.vertices[i].position;
        size_t found = out.vertices.size();
        for (size_t j = 0; j < out.vertices.size(); ++j) {
            // A tolerance, because the seam's last column, at sin(2 pi), lands slightly off the
            // first. A cube's 24 vertices shrink to 8, a capsule caster's 28 to 14.
            if (glm::all(glm::lessThan(glm::abs(out.vertices[j].position - p), Vec3(1e-5f)))) {
                found = j;
                break;
            }
        }
        if (found == out.vertices.size()) out.vertices.push_back({p, Vec3(0.0f, 1.0f, 0.0f), Vec2(0.0f)});
        remap[i] = static_cast<uint32_t>(found);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = remap[mesh.indices[i]], b = remap[mesh.indices[i + 1]], c = remap[mesh.indices[i + 2]];
        // Triangles with merged corners have no area left. The others keep their corner order, so
        // the winding AddTriangle chose survives although the normals are now placeholders.
        if (a != b && b != c && a != c) out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

const MeshData& PrimitiveMeshes::GetShadowCaster(PrimitiveShape shape) {
    static const std::array<MeshData, kPrimitiveShapeCount> casters = [] {
        std::array<MeshData, kPrimitiveShapeCount> all;
        for (int i = 0; i < kPrimitiveShapeCount; ++i) {
            all[i] = Weld(Build(static_cast<PrimitiveShape>(i), -1));
        }
        return all;
    }();
    return casters[static_cast<size_t>(shape)];
}

bool PrimitiveMeshes::HasLevels(PrimitiveShape shape) {
    return shape != PrimitiveShape::Cube && shape != PrimitiveShape::Plane && shape != PrimitiveShape::Quad;
}

int PrimitiveMeshes::LodForPixels(float pixels) {
    for (int l = 0; l < kMeshLodCount - 1; ++l) {
        // Thresholds fall from fine to coarse and are inclusive: 200 gives level 0, 199 and 80
        // give 1, 79 gives 2.
        if (pixels >= kLodPixels[l]) return l;
    }
    return kMeshLodCount - 1;
}

}  // namespace fc
