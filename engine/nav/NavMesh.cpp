#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/GeometrySource.h"
#include "engine/nav/NavBuildContext.h"

namespace fc {

namespace {

constexpr int kMaxGridSide = 4096;
constexpr float kMaxAgentSize = 100.0f;     // metres; also the largest cell
constexpr float kMinCell = 0.01f;           // metres
constexpr float kMaxRegionArea = 10000.0f;  // square metres
constexpr int kMaxVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.0f;     // metres; long straight edges are split for steering
constexpr float kMaxEdgeError = 1.3f;       // cells a simplified contour may stray from the raw one
constexpr float kMergeRegionArea = 20.0f;   // square metres; smaller regions merge into neighbours
constexpr float kDetailSampleCells = 6.0f;  // height samples every this many cells
constexpr float kDetailMaxErrorCells = 1.0f;  // detail mesh may stray this many cell heights

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string CheckSettings(const NavMeshSettings& s) {
    // Upper limits keep every count derived below (cells per radius, height,
    // climb, edge and region) well inside an int.
    auto bad = [](float v, float low, bool inclusive, float high) {
        return !std::isfinite(v) || (inclusive ? v < low : v <= low) || v > high;
    };
    const float maxSize = kMaxAgentSize;
    if (bad(s.agentRadius, 0.0f, true, maxSize)) return "agentRadius must be 0..100";
    if (bad(s.agentHeight, 0.0f, false, maxSize))
        return "agentHeight must be above 0 and at most 100";
    if (bad(s.agentMaxClimb, 0.0f, true, maxSize)) return "agentMaxClimb must be 0..100";
    if (bad(s.agentMaxSlope, 0.0f, true, 89.0f)) return "agentMaxSlope must be 0..89";
    if (bad(s.cellSize, kMinCell, true, maxSize)) return "cellSize must be 0.01..100";
    if (bad(s.cellHeight, kMinCell, true, maxSize)) return "cellHeight must be 0.01..100";
    if (bad(s.minRegionArea, 0.0f, true, kMaxRegionArea)) return "minRegionArea must be 0..10000";
    return {};
}

std::string Count(double cells) {
    std::ostringstream text;
    text << std::setprecision(12) << std::floor(cells);
    return text.str();
}

// The grid the build would allocate, worked out in double before Recast sees
// it: Recast turns the extents into int cell counts, which for huge or
// far-apart geometry overflow and ask for an impossible allocation.
std::string GridFault(const NavMeshSettings& s, Vec3 low, Vec3 high) {
    const double width = (static_cast<double>(high.x) - low.x) / s.cellSize + 0.5;
    const double depth = (static_cast<double>(high.z) - low.z) / s.cellSize + 0.5;
    const double layers = (static_cast<double>(high.y) - low.y) / s.cellHeight;
    if (!(width <= kMaxGridSide && depth <= kMaxGridSide)) {
        return "the level is too large for one mesh at this cellSize (" + Count(width) + " x " +
               Count(depth) + " cells, at most " + std::to_string(kMaxGridSide) + " x " +
               std::to_string(kMaxGridSide) + ")";
    }
    if (!(layers <= RC_SPAN_MAX_HEIGHT)) {
        return "the level is too tall for one mesh at this cellHeight (" + Count(layers) +
               " cells, at most " + std::to_string(RC_SPAN_MAX_HEIGHT) + ")";
    }
    return {};
}

// Keeps the usable triangles as flat arrays for Recast.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Vec3 boundsMin{std::numeric_limits<float>::max()};
    Vec3 boundsMax{std::numeric_limits<float>::lowest()};
    int skipped = 0;
};

TriangleSoup Clean(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices) {
    TriangleSoup soup;
    soup.verts.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    const auto count = static_cast<int64_t>(vertices.size());
    const size_t whole = indices.size() / 3 * 3;
    soup.skipped = indices.size() != whole ? 1 : 0;
    soup.tris.reserve(whole);
    for (size_t i = 0; i < whole; i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3 && ok; ++k) {
            int64_t idx = indices[i + k];
            ok = idx >= 0 && idx < count && Finite(vertices[static_cast<size_t>(idx)]);
        }
        if (!ok) {
            ++soup.skipped;
            continue;
        }
        soup.tris.insert(soup.tris.end(), {indices[i], indices[i + 1], indices[i + 2]});
        // Bounds from used corners only: an unused non-finite vertex must not spoil them.
        for (size_t k = 0; k < 3; ++k) {
            Vec3 v = vertices[static_cast<size_t>(indices[i + k])];
            soup.boundsMin = glm::min(soup.boundsMin, v);
            soup.boundsMax = glm::max(soup.boundsMax, v);
        }
    }
    return soup;
}

// Recast's own marking only accepts one winding; ours takes both so that
// colliders and render meshes of either convention give a walkable floor.
// Returns the number of walkable triangles.
size_t MarkWalkable(float maxSlopeDegrees, TriangleSoup& soup) {
    std::vector<unsigned char>& areas = soup.areas;
    const float threshold = std::cos(glm::radians(maxSlopeDegrees));
    const size_t n = soup.tris.size() / 3;
    areas.assign(n, RC_NULL_AREA);
    size_t walkable = 0;
    for (size_t t = 0; t < n; ++t) {
        const float* a = &soup.verts[static_cast<size_t>(soup.tris[t * 3]) * 3];
        const float* b = &soup.verts[static_cast<size_t>(soup.tris[t * 3 + 1]) * 3];
        const float* c = &soup.verts[static_cast<size_t>(soup.tris[t * 3 + 2]) * 3];
        Vec3 normal = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                 Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        float length = glm::length(normal);
        if (length > 0.0f && std::fabs(normal.y) / length > threshold) {
            areas[t] = RC_WALKABLE_AREA;
            ++walkable;
        }
    }
    return walkable;
}

// A cell of margin round the sides keeps the grid at least one cell wide;
// headroom above the highest floor keeps its spans from being clipped.
Vec3 GridLow(const NavMeshSettings& s, Vec3 boundsMin) {
    return boundsMin - Vec3(s.cellSize, 0.0f, s.cellSize);
}
Vec3 GridHigh(const NavMeshSettings& s, Vec3 boundsMax) {
    return boundsMax + Vec3(s.cellSize, s.agentHeight, s.cellSize);
}

// Only for a grid CheckGrid has passed.
rcConfig MakeConfig(const NavMeshSettings& s, const TriangleSoup& soup) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxEdgeError;
    const float cellArea = s.cellSize * s.cellSize;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / cellArea);
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / cellArea);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = s.cellSize * kDetailSampleCells;
    cfg.detailSampleMaxError = s.cellHeight * kDetailMaxErrorCells;
    const Vec3 low = GridLow(s, soup.boundsMin);
    const Vec3 high = GridHigh(s, soup.boundsMax);
    rcVcopy(cfg.bmin, &low.x);
    rcVcopy(cfg.bmax, &high.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Voxelises the triangles and cuts out what agents cannot stand on or under.
bool Rasterize(NavBuildContext& ctx, const rcConfig& cfg, const TriangleSoup& soup,
               rcHeightfield& solid) {
    if (!rcCreateHeightfield(&ctx, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        return false;
    }
    const std::vector<unsigned char>& areas = soup.areas;
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                              soup.tris.data(), areas.data(), static_cast<int>(areas.size()), solid,
                              cfg.walkableClimb)) {
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
    // No ledge filter: a drop deeper than the climb already cuts the link
    // between two cells, so the radius erosion keeps agents off the edge, and
    // the filter's own slope test would refuse slopes well under agentMaxSlope
    // at coarse cell sizes (and cost a tenth of the build).
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
    return true;
}

bool BuildRegions(NavBuildContext& ctx, const rcConfig& cfg, rcHeightfield& solid,
                  rcCompactHeightfield& chf) {
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, chf))
        return false;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf)) return false;
    // Monotone partitioning: the watershed's distance field and flooding would
    // double the build time; Detour's path straightening hides the longer,
    // thinner polygons it gives.
    return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

void FlagPolygons(rcPolyMesh& pmesh) {
    // Recast leaves the flags at 0, which no query filter accepts.
    for (int i = 0; i < pmesh.npolys; ++i) {
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? NavMesh::kWalkableFlag : 0;
    }
}

dtNavMesh* MakeDetourMesh(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                          const NavMeshSettings& s, std::string& error) {
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = pmesh.cs;
    params.ch = pmesh.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the walkable surface has too many vertices for one mesh; use a larger cellSize";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "could not set up the navigation mesh";
        return nullptr;
    }
    return mesh;
}

void AppendSources(const GameObject& object, std::vector<Vec3>& vertices,
                   std::vector<int32_t>& indices) {
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        const auto* source = dynamic_cast<const GeometrySource*>(component.get());
        if (source != nullptr && source->IsStaticGeometry())
            source->AppendWorldTriangles(vertices, indices);
    }
    for (const Transform* child : object.transform.Children()) {
        if (child->Owner().ActiveSelf()) AppendSources(child->Owner(), vertices, indices);
    }
}

}  // namespace

NavMesh::~NavMesh() {
    dtFreeNavMesh(mesh_);
}

std::string NavMesh::CheckGrid(Vec3 boundsMin, Vec3 boundsMax, const NavMeshSettings& settings) {
    return GridFault(settings, GridLow(settings, boundsMin), GridHigh(settings, boundsMax));
}

void NavMesh::CollectGeometry(const GameObject& root, std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) {
    AppendSources(root, vertices, indices);
}

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& vertices,
                                        const std::vector<int32_t>& indices,
                                        const NavMeshSettings& settings, std::string& error) {
    error = CheckSettings(settings);
    if (!error.empty()) return nullptr;
    TriangleSoup soup = Clean(vertices, indices);
    if (soup.tris.empty()) {
        error = soup.skipped > 0 ? "every triangle has a bad index or a non-finite corner"
                                 : "no static geometry to build from";
        return nullptr;
    }
    error = CheckGrid(soup.boundsMin, soup.boundsMax, settings);
    if (!error.empty()) return nullptr;
    if (MarkWalkable(settings.agentMaxSlope, soup) == 0) {
        error = "no walkable surface (no triangle flatter than agentMaxSlope)";
        return nullptr;
    }
    const rcConfig cfg = MakeConfig(settings, soup);
    NavBuildContext ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    CompactPtr chf(rcAllocCompactHeightfield());
    ContourPtr cset(rcAllocContourSet());
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    bool ok = solid && chf && cset && pmesh && dmesh && Rasterize(ctx, cfg, soup, *solid) &&
              BuildRegions(ctx, cfg, *solid, *chf) &&
              rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
              rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
              rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                    cfg.detailSampleMaxError, *dmesh);
    if (!ok) {
        error = "the mesh build failed: " +
                (ctx.FirstError().empty() ? "no reason given" : ctx.FirstError());
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable surface (nothing flat and wide enough for the agent)";
        return nullptr;
    }
    FlagPolygons(*pmesh);
    dtNavMesh* detour = MakeDetourMesh(*pmesh, *dmesh, settings, error);
    if (detour == nullptr) return nullptr;
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->mesh_ = detour;
    mesh->settings_ = settings;
    mesh->polygonCount_ = pmesh->npolys;
    mesh->skippedTriangles_ = soup.skipped;
    mesh->boundsMin_ = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    mesh->boundsMax_ = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    return mesh;
}

}  // namespace fc
