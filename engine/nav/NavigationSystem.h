#pragma once
// The navigation service of a World: holds the one navigation mesh in use,
// the queries on it and the crowd that moves every enabled NavAgent. Add it
// once per world: world.AddSystem<NavigationSystem>(world).
//
// Each frame, after the components' OnUpdate, the crowd advances by the
// frame's game frame time and every agent on the mesh moves (and turns) its
// object's transform. A NavMeshSurface installs its mesh when enabled; a new
// mesh replaces the old one, and agents are placed on it again and re-ask
// their destinations.
//
// Designer-set fields:
//   maxAgents                 agents the crowd holds [Limit: >= 1], read when a mesh is installed   128
//   destinationSearchExtents  half size of the box searched for the mesh point nearest to a
//                             destination; a destination with no mesh in it gets an Invalid path
//                             [metres]                                                       (4, 4, 4)
//   pathTimeoutFrames         crowd steps a path may stay pending before it counts as Invalid
//                             (planning shares 100 search steps per frame: 30 agents asking
//                             across a 100 m level at once are all answered within about
//                             35 frames) [Limit: >= 1]                                            180

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMesh.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace fc {

class NavAgent;
class NavMeshSurface;
class World;

class NavigationSystem final : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    int maxAgents = 128;
    Vec3 destinationSearchExtents{4.0f, 4.0f, 4.0f};
    int pathTimeoutFrames = 180;

    // Installs `mesh` (replacing the current one) on behalf of `owner` (may be null).
    // A null mesh removes the current one.
    void SetNavMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner = nullptr);
    // Removes the mesh if `owner` installed it; agents then report Invalid paths.
    void ClearNavMesh(const NavMeshSurface* owner);
    const NavMesh* GetNavMesh() const { return mesh_.get(); }
    bool HasNavMesh() const { return mesh_ != nullptr; }
    bool IsMeshOwner(const NavMeshSurface* owner) const { return mesh_ != nullptr && meshOwner_ == owner; }

    // The walkable point nearest to `point` within the box of `halfExtents`;
    // false (and `onMesh` untouched) when there is none or no mesh. [metres]
    bool SamplePosition(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const;
    // Blocks (or frees) every polygon overlapping the box (whole polygons, which
    // can be many metres across); agents plan around blocked polygons, and an agent left standing on one with no free polygon
    // near reports an Invalid path. Returns the number of polygons changed.
    int SetAreaBlocked(Vec3 center, Vec3 halfExtents, bool blocked);

    // Advances the crowd by `seconds` (negative or NaN counts as 0) and writes
    // the agents' transforms. OnAfterUpdate calls it with the frame time.
    void Step(float seconds);
    void OnAfterUpdate() override;

    size_t AgentCount() const { return agents_.size(); }
    // Crowd steps run so far.
    uint64_t StepCount() const { return steps_; }

private:
    friend class NavAgent;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void AddToCrowd(NavAgent& agent);
    void RemoveFromCrowd(NavAgent& agent);
    bool RequestDestination(NavAgent& agent);
    void ResetTarget(NavAgent& agent);
    bool Warp(NavAgent& agent, Vec3 position);
    bool IsOnMesh(const NavAgent& agent) const;
    Vec3 PathEnd(const NavAgent& agent) const;
    float RemainingDistance(const NavAgent& agent) const;
    float StraightPathLength(const dtCrowdAgent& crowdAgent) const;
    const dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;

    void ApplyParameters(NavAgent& agent, const dtCrowdAgent& crowdAgent);
    void ResolveRequest(NavAgent& agent, const dtCrowdAgent& crowdAgent);
    void FailRequest(NavAgent& agent);
    void WriteTransform(NavAgent& agent, const dtCrowdAgent& crowdAgent, float seconds);
    void ResetCrowd();

    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    const NavMeshSurface* meshOwner_ = nullptr;  // identity only; cleared by the owner's OnDisable
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavAgent*> agents_;  // enabled agents; each removes itself in OnDisable
    uint64_t steps_ = 0;
};

}  // namespace fc
