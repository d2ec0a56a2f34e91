#pragma once
// A uniform 3D grid of a static triangle mesh's triangles, in the mesh's own
// (unscaled) space, for closest-hit ray tests (engine-internal). Built once
// per mesh version; a ray marches it cell by cell, nearest first, and stops at
// the first cell that holds its nearest hit. Triangles are double-sided.
//
// A mesh with more than kMaxTriangles triangles, or whose triangles would
// need more than kMaxReferences cell entries, gets no grid (Empty()): its rays
// go through Bullet's tree instead.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace fc {

struct MeshRayHit {
    float t = 0.0f;      // along the ray, in units of the ray's direction
    Vec3 normal{0.0f};   // the triangle's normal turned towards the ray's start, not unit
    int triangle = -1;   // index of the triangle in the mesh
};

class MeshRayGrid {
public:
    static constexpr size_t kMaxTriangles = size_t{1} << 20;
    static constexpr size_t kMaxCells = size_t{1} << 16;        // cells per mesh
    static constexpr size_t kMaxReferences = size_t{1} << 22;   // triangle entries over all cells
    static constexpr float kCellsPerTriangle = 2.0f;            // aimed-for cells per triangle

    // Builds the grid of the triangles (three indices each into `vertices`,
    // all in range); clears it and returns false when the mesh is too large.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices);
    void Clear();
    bool Empty() const { return cellStart_.empty(); }

    // The nearest hit of from + direction * t for t in (tMin, tMax); false if none.
    // `direction` need not be unit. [Limit: tMin >= 0, tMax >= tMin]
    bool Cast(Vec3 from, Vec3 direction, float tMin, float tMax, MeshRayHit& hit) const;

    size_t CellCount() const { return cellStart_.empty() ? 0 : cellStart_.size() - 1; }

private:
    struct Triangle {
        Vec3 v0;
        Vec3 e1;  // v1 - v0
        Vec3 e2;  // v2 - v0
    };

    void ChooseCells(size_t triangleCount);
    bool FillCells();
    int CellIndex(int x, int y, int z) const { return (z * cells_.y + y) * cells_.x + x; }
    bool TouchesCell(const Triangle& tri, int x, int y, int z) const;
    void TestCell(int cell, Vec3 from, Vec3 direction, float tMin, MeshRayHit& best) const;

    std::vector<Triangle> triangles_;
    std::vector<uint32_t> cellStart_;  // cell c holds refs_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<uint32_t> refs_;       // triangle indices
    Vec3 lo_{0.0f};
    Vec3 hi_{0.0f};
    Vec3 cellSize_{1.0f};  // [mesh units] per axis
    glm::ivec3 cells_{1};  // per axis
};

}  // namespace fc
