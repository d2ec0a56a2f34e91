#include "engine/physics/MeshRayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace fc {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Barycentric slack, so a ray through the shared edge of two triangles hits one of them.
constexpr float kEdge = 1e-5f;
// Share of a cell by which triangles are filed into neighbouring cells too, so
// rounding at a cell wall never loses a triangle.
constexpr float kCellSlack = 1e-3f;
// Below this a direction component counts as 0 (its reciprocal would overflow).
constexpr float kTinyDirection = 1e-30f;

int Clamped(float cell, int count) {
    if (!(cell > 0.0f)) return 0;  // also NaN
    return std::min(static_cast<int>(cell), count - 1);
}

}  // namespace

void MeshRayGrid::Clear() {
    triangles_.clear();
    cellStart_.clear();
    refs_.clear();
    cells_ = glm::ivec3(1);
}

bool MeshRayGrid::Build(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices) {
    Clear();
    const size_t count = indices.size() / 3;
    if (count == 0 || count > kMaxTriangles) return false;
    triangles_.reserve(count);
    lo_ = Vec3(kInf);
    hi_ = Vec3(-kInf);
    for (size_t i = 0; i < count; ++i) {
        const Vec3 a = vertices[static_cast<size_t>(indices[3 * i])];
        const Vec3 b = vertices[static_cast<size_t>(indices[3 * i + 1])];
        const Vec3 c = vertices[static_cast<size_t>(indices[3 * i + 2])];
        triangles_.push_back({a, b - a, c - a});
        lo_ = glm::min(lo_, glm::min(a, glm::min(b, c)));
        hi_ = glm::max(hi_, glm::max(a, glm::max(b, c)));
    }
    // Padded, so flat meshes have depth and triangles on the bounds lie inside.
    const float size = std::max({hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z});
    const Vec3 pad(1e-4f * size + 1e-4f);
    lo_ -= pad;
    hi_ += pad;
    ChooseCells(count);
    if (!FillCells()) {
        Clear();
        return false;
    }
    return true;
}

// Cubic cells as small as the cell budget allows (a flat mesh gets one layer).
void MeshRayGrid::ChooseCells(size_t triangleCount) {
    const Vec3 extent = hi_ - lo_;
    const double target = std::clamp(static_cast<double>(triangleCount) * kCellsPerTriangle, 1.0,
                                     static_cast<double>(kMaxCells));
    auto countFor = [&](double h) {
        double n = 1.0;
        for (int i = 0; i < 3; ++i) n *= std::max(1.0, std::ceil(static_cast<double>(extent[i]) / h));
        return n;
    };
    const double largest = std::max({extent.x, extent.y, extent.z});
    double fine = largest / 1024.0;  // too many cells (or just enough)
    double coarse = largest;         // one cell
    if (countFor(fine) <= target) coarse = fine;
    for (int i = 0; i < 40 && coarse > fine; ++i) {
        const double mid = 0.5 * (fine + coarse);
        (countFor(mid) <= target ? coarse : fine) = mid;
    }
    for (int i = 0; i < 3; ++i) {
        cells_[i] = static_cast<int>(std::max(1.0, std::ceil(static_cast<double>(extent[i]) / coarse)));
        cellSize_[i] = extent[i] / static_cast<float>(cells_[i]);
    }
}

// Files each triangle into the cells its bounds cover and its plane crosses.
bool MeshRayGrid::FillCells() {
    std::vector<std::pair<uint32_t, uint32_t>> entries;  // (cell, triangle)
    entries.reserve(triangles_.size() * 4);
    for (size_t t = 0; t < triangles_.size(); ++t) {
        const Triangle& tri = triangles_[t];
        const Vec3 b = tri.v0 + tri.e1;
        const Vec3 c = tri.v0 + tri.e2;
        const Vec3 slack = cellSize_ * kCellSlack;
        const Vec3 first = (glm::min(tri.v0, glm::min(b, c)) - slack - lo_) / cellSize_;
        const Vec3 last = (glm::max(tri.v0, glm::max(b, c)) + slack - lo_) / cellSize_;
        glm::ivec3 from;
        glm::ivec3 to;
        for (int i = 0; i < 3; ++i) {
            from[i] = Clamped(first[i], cells_[i]);
            to[i] = Clamped(last[i], cells_[i]);
        }
        const bool single = from == to;
        for (int z = from.z; z <= to.z; ++z) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int x = from.x; x <= to.x; ++x) {
                    if (!single && !TouchesCell(tri, x, y, z)) continue;
                    if (entries.size() >= kMaxReferences) return false;
                    entries.push_back({static_cast<uint32_t>(CellIndex(x, y, z)), static_cast<uint32_t>(t)});
                }
            }
        }
    }
    const auto cellCount = static_cast<size_t>(cells_.x) * static_cast<size_t>(cells_.y) *
                           static_cast<size_t>(cells_.z);
    cellStart_.assign(cellCount + 1, 0);
    for (const auto& e : entries) ++cellStart_[e.first + 1];
    for (size_t i = 0; i < cellCount; ++i) cellStart_[i + 1] += cellStart_[i];
    refs_.resize(entries.size());
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& e : entries) refs_[fill[e.first]++] = e.second;  // triangles in mesh order
    return true;
}

// Whether the triangle's plane crosses the (slightly grown) cell.
bool MeshRayGrid::TouchesCell(const Triangle& tri, int x, int y, int z) const {
    const Vec3 n = glm::cross(tri.e1, tri.e2);
    const Vec3 half = cellSize_ * (0.5f + kCellSlack);
    const Vec3 center = lo_ + cellSize_ * (Vec3(static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(z)) + 0.5f);
    const float reach = glm::dot(half, glm::abs(n));
    return std::fabs(glm::dot(n, center - tri.v0)) <= reach;
}

// Double-sided ray-triangle tests of one cell's triangles, keeping the nearest hit.
void MeshRayGrid::TestCell(int cell, Vec3 from, Vec3 direction, float tMin, MeshRayHit& best) const {
    const uint32_t end = cellStart_[static_cast<size_t>(cell) + 1];
    for (uint32_t i = cellStart_[static_cast<size_t>(cell)]; i < end; ++i) {
        const Triangle& tri = triangles_[refs_[i]];
        const Vec3 p = glm::cross(direction, tri.e2);
        const float det = glm::dot(tri.e1, p);
        if (det == 0.0f) continue;  // the ray runs along the triangle's plane
        const float inverse = 1.0f / det;
        const Vec3 s = from - tri.v0;
        const float u = glm::dot(s, p) * inverse;
        if (u < -kEdge || u > 1.0f + kEdge) continue;
        const Vec3 q = glm::cross(s, tri.e1);
        const float v = glm::dot(direction, q) * inverse;
        if (v < -kEdge || u + v > 1.0f + kEdge) continue;
        const float t = glm::dot(tri.e2, q) * inverse;
        if (!(t > tMin) || !(t < best.t)) continue;
        const Vec3 n = glm::cross(tri.e1, tri.e2);
        best.t = t;
        best.triangle = static_cast<int>(refs_[i]);
        best.normal = glm::dot(n, direction) > 0.0f ? -n : n;
    }
}

// A 3D-DDA march through the cells the ray crosses, nearest first.
bool MeshRayGrid::Cast(Vec3 from, Vec3 direction, float tMin, float tMax, MeshRayHit& hit) const {
    if (Empty()) return false;
    float enter = tMin;
    float exit = tMax;
    Vec3 inverse(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(direction[i]) < kTinyDirection) {
            direction[i] = 0.0f;
            if (from[i] < lo_[i] || from[i] > hi_[i]) return false;
            continue;
        }
        inverse[i] = 1.0f / direction[i];
        float t0 = (lo_[i] - from[i]) * inverse[i];
        float t1 = (hi_[i] - from[i]) * inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (!(enter <= exit)) return false;
    const Vec3 start = from + direction * enter;
    glm::ivec3 cell;
    glm::ivec3 step;
    Vec3 next;   // where the ray crosses the next wall on each axis
    Vec3 delta;  // between walls on each axis
    for (int i = 0; i < 3; ++i) {
        cell[i] = Clamped((start[i] - lo_[i]) / cellSize_[i], cells_[i]);
        if (direction[i] == 0.0f) {
            step[i] = 0;
            next[i] = kInf;
            delta[i] = kInf;
            continue;
        }
        step[i] = direction[i] > 0.0f ? 1 : -1;
        const float wall = lo_[i] + cellSize_[i] * static_cast<float>(cell[i] + (step[i] > 0 ? 1 : 0));
        next[i] = (wall - from[i]) * inverse[i];
        delta[i] = cellSize_[i] * std::fabs(inverse[i]);
    }
    MeshRayHit best;
    best.t = tMax;
    for (;;) {
        TestCell(CellIndex(cell.x, cell.y, cell.z), from, direction, tMin, best);
        const int axis = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
        const float cellExit = next[axis];
        // Any later cell lies beyond this one, so a hit before its far wall is the nearest.
        if (best.triangle >= 0 && best.t <= cellExit) break;
        if (cellExit > exit) break;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= cells_[axis]) break;
        next[axis] += delta[axis];
    }
    if (best.triangle < 0) return false;
    hit = best;
    return true;
}

}  // namespace fc
