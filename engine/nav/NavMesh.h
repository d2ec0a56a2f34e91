#pragma once
// A navigation mesh: the walkable surface of a level as convex polygons,
// built at run time from world-space triangles. Owned by the
// NavigationSystem once handed to it; immutable apart from polygon flags.
//
// Triangles count as walkable by their slope whichever way they wind
// (producers differ); the undersides of thick shapes are kept out by the
// headroom test (agentHeight). One tile covers the whole level: up to
// 4096 x 4096 cells (1.6 km square at the default cell size) and 8191 cells
// from the lowest triangle to agentHeight above the highest (1.6 km at the
// default cell height). A larger level is refused, with its cell counts in
// the reason, before anything is allocated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;

namespace fc {

class GameObject;

class NavMesh {
  public:
    // Polygon flags. Built polygons carry kWalkableFlag; blocked ones also kBlockedFlag,
    // which the agents' filter excludes.
    static constexpr uint16_t kWalkableFlag = 0x01;
    static constexpr uint16_t kBlockedFlag = 0x02;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from world-space triangles (three indices into `vertices` each).
    // Triangles with an index out of range or a non-finite corner are skipped
    // and counted. On failure returns nullptr and sets `error` to a one-line
    // reason (bad settings, no triangles, no walkable surface, level too large
    // or too tall for one grid).
    static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& vertices,
                                          const std::vector<int32_t>& indices,
                                          const NavMeshSettings& settings, std::string& error);

    // Why geometry within `boundsMin`..`boundsMax` (world metres) is too large
    // or too tall for one mesh with `settings`, or empty when it fits. Build
    // refuses exactly these; a level loader can ask before building anything.
    static std::string CheckGrid(Vec3 boundsMin, Vec3 boundsMax, const NavMeshSettings& settings);

    // Appends the triangles of every enabled GeometrySource with static geometry
    // on `root` and beneath it. Children switched off (ActiveSelf false) are left
    // out; `root`'s own active state is not looked at, so a level can be
    // collected while it is being activated.
    static void CollectGeometry(const GameObject& root, std::vector<Vec3>& vertices,
                                std::vector<int32_t>& indices);

    const NavMeshSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polygonCount_; }
    int SkippedTriangles() const { return skippedTriangles_; }
    // World-space bounds of the polygons. [metres]
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

    // Engine-internal: the Detour mesh.
    dtNavMesh& Detour() const { return *mesh_; }

  private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    NavMeshSettings settings_;
    int polygonCount_ = 0;
    int skippedTriangles_ = 0;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
};

}  // namespace fc
