/*
 * Moves NavAgents over one navigation mesh with Detour's crowd and copies the results back into
 * their transforms, velocities and path status. Installing a mesh builds a fresh query and crowd,
 * puts the registered agents into it and repeats their open requests. A destination request only
 * starts the planning; each Step then pushes changed agent settings into the crowd, updates it,
 * settles requests and writes transforms. An agent's crowdIndex_ is its link to the crowd, -1
 * meaning none, and holds only for the current crowd, so agents are taken out before a crowd is
 * replaced.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"

namespace fc {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPoints = 32;
// Upper limit on the polygons one SetAreaBlocked call looks at, and so on how many it can change.
constexpr int kMaxBlockPolygons = 4096;
// The crowd places agents within (2r, 1.5r, 2r) of the mesh; at least 1 m keeps
// an agent enabled a little above the floor from counting as off the mesh.
constexpr float kMinPlacementRadius = 1.0f;
constexpr float kTurnSpeedThreshold = 0.05f;  // metres/second; slower agents keep their facing
constexpr float kMinAgentSize = 0.01f;        // metres
constexpr float kOffMeshCells = 2.0f;         // cells beyond the agent radius still counting as reached

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 FromArray(const float* a) { return Vec3(a[0], a[1], a[2]); }
// NaN, infinity and negative values all become 0, so a bad speed makes the agent stand still
// instead of reaching the crowd.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
// Non-finite values fall back to `low` as well: an infinite radius becomes 0.01 m, not an endless
// one.
float AtLeast(float v, float low) { return std::isfinite(v) && v > low ? v : low; }

dtCrowdAgentParams MakeParams(float speed, float acceleration, float radius, float height) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges grow with the agent: a radius of 0.5 m looks for neighbours within 6 m and
    // shortens its path within 15 m.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Slot 0 for avoidance and for the filter must match the slots SetNavMesh fills when it sets
    // up a crowd.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// A cheaper avoidance than the crowd's default: 30 agents must steer well
// inside a third of a millisecond on a phone.
dtObstacleAvoidanceParams AvoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    // The adaptive sampler tries about 5 x 2 + 1 = 11 velocities per pass, so two passes cost
    // about 22 samples per agent.
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

// Whether the mesh point found for a destination is too far from it to count
// as the destination itself (the path is then Partial).
bool SnappedAway(Vec3 asked, const float* onMesh, const NavMeshSettings& s) {
    Vec3 d = asked - FromArray(onMesh);
    float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // The mesh ends about agentRadius short of walls, so a destination at the foot of one is
    // normally a little off it. With the default settings 0.5 + 2 * 0.4 = 1.3 m sideways and 2 m
    // up or down still count as reached.
    return horizontal > s.agentRadius + kOffMeshCells * s.cellSize || std::fabs(d.y) > s.agentHeight;
}

// Detour picks polygons whose bounds touch the box, and their nearest point
// may lie outside it; only a point inside the box counts as found.
dtPolyRef NearestInBox(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 point,
                       Vec3 halfExtents, float nearest[3]) {
    const float center[3] = {point.x, point.y, point.z};
    // Extents count by size, so a negative one neither upsets the search nor fails the inside test
    // below.
    const Vec3 e = glm::abs(halfExtents);
    const float extents[3] = {e.x, e.y, e.z};
    dtPolyRef ref = 0;
    query.findNearestPoly(center, extents, &filter, &ref, nearest);
    if (ref == 0) return 0;
    const Vec3 d = glm::abs(FromArray(nearest) - point);
    return d.x <= e.x && d.y <= e.y && d.z <= e.z ? ref : 0;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world), filter_(std::make_unique<dtQueryFilter>()) {
    // A polygon passes when it has the walkable bit and lacks the blocked one, so blocking takes a
    // flag change and no rebuild.
    filter_->setIncludeFlags(NavMesh::kWalkableFlag);
    filter_->setExcludeFlags(NavMesh::kBlockedFlag);
}

NavigationSystem::~NavigationSystem() {
    // The world disables every agent before its systems go; this is only a guard.
    for (NavAgent* a : agents_) {
        // An agent that outlives the system must not keep a pointer to it or an index into its
        // crowd.
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    ResetCrowd();
}

// Leaves the agents' indices as they are, so callers that go on using the agents must reset those
// themselves. Detour's free functions accept null, which makes a repeated call harmless.
void NavigationSystem::ResetCrowd() {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
}

// ---------------------------------------------------------------- mesh

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner) {
    // AddToCrowd skips an agent whose index is still set, so an index left over here would point
    // into the new crowd without the agent ever being added to it.
    for (NavAgent* a : agents_) RemoveFromCrowd(*a);
    // The query and the crowd hold raw pointers into the old mesh, so they have to go before the
    // assignment below destroys it.
    ResetCrowd();
    mesh_ = std::move(mesh);
    meshOwner_ = mesh_ != nullptr ? owner : nullptr;
    if (mesh_ != nullptr) {
        query_ = dtAllocNavMeshQuery();
        crowd_ = dtAllocCrowd();
        // For the default radius of 0.5 m the minimum wins: 1.0 lets agents be placed up to 2 m
        // sideways and 1.5 m up or down from the mesh.
        float placement = std::max(mesh_->Settings().agentRadius, kMinPlacementRadius);
        if (query_ == nullptr || crowd_ == nullptr ||
            dtStatusFailed(query_->init(&mesh_->Detour(), kQueryNodes)) ||
            !crowd_->init(std::max(1, maxAgents), placement, &mesh_->Detour())) {
            Log::Error("NavigationSystem: could not set up queries on the navigation mesh; no mesh in use");
            // Mesh, query and crowd are dropped together: other methods test just one of these
            // pointers and then use the others.
            ResetCrowd();
            mesh_.reset();
            meshOwner_ = nullptr;
        } else {
            *crowd_->getEditableFilter(0) = *filter_;
            dtObstacleAvoidanceParams avoidance = AvoidanceParams();
            crowd_->setObstacleAvoidanceParams(0, &avoidance);
        }
    }
    // Runs without a mesh too: AddToCrowd then does nothing and RequestDestination fails, which
    // turns open requests Invalid at once.
    for (NavAgent* a : agents_) {
        AddToCrowd(*a);
        if (a->hasDestination_) RequestDestination(*a);
    }
}

// A surface that no longer owns the mesh in use gets no effect, so disabling an old level cannot
// remove the mesh of a new one.
void NavigationSystem::ClearNavMesh(const NavMeshSurface* owner) {
    if (mesh_ != nullptr && owner == meshOwner_) SetNavMesh(nullptr);
}

// `onMesh` is written only on success. Blocked polygons are not found, because the agents' own
// filter is used.
bool NavigationSystem::SamplePosition(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const {
    if (query_ == nullptr || !Finite(point) || !Finite(halfExtents)) return false;
    float nearest[3];
    if (NearestInBox(*query_, *filter_, point, halfExtents, nearest) == 0) return false;
    onMesh = FromArray(nearest);
    return true;
}

// Works on whole polygons: one whose bounds touch the box is changed in full, so the effect can
// reach beyond the box. The result counts real changes, so repeating the same call returns 0.
int NavigationSystem::SetAreaBlocked(Vec3 center, Vec3 halfExtents, bool blocked) {
    if (query_ == nullptr || !Finite(center) || !Finite(halfExtents)) return 0;
    dtQueryFilter every;  // finds blocked polygons too, so they can be freed
    every.setIncludeFlags(NavMesh::kWalkableFlag);
    const float c[3] = {center.x, center.y, center.z};
    const float e[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    std::vector<dtPolyRef> polys(kMaxBlockPolygons);
    int count = 0;
    query_->queryPolygons(c, e, &every, polys.data(), &count, kMaxBlockPolygons);
    int changed = 0;
    dtNavMesh& nav = mesh_->Detour();
    for (int i = 0; i < count; ++i) {
        unsigned short flags = 0;
        if (dtStatusFailed(nav.getPolyFlags(polys[static_cast<size_t>(i)], &flags))) continue;
        // Only the blocked bit changes: 0x01 becomes 0x03 when blocked and 0x01 again when freed.
        auto next = static_cast<unsigned short>(blocked ? (flags | NavMesh::kBlockedFlag)
                                                        : (flags & ~NavMesh::kBlockedFlag));
        if (next == flags) continue;
        nav.setPolyFlags(polys[static_cast<size_t>(i)], next);
        ++changed;
    }
    return changed;
}

// ---------------------------------------------------------------- agents

void NavigationSystem::Register(NavAgent& agent) {
    // Registering twice does nothing, which keeps an agent in agents_ only once and thus stepped
    // once per frame.
    if (agent.system_ == this) return;
    agent.system_ = this;
    agent.ClearPathState();
    agents_.push_back(&agent);
    AddToCrowd(agent);
}

// Also accepts an agent that is not in the list; its link and path state are cleared all the same.
void NavigationSystem::Unregister(NavAgent& agent) {
    RemoveFromCrowd(agent);
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) agents_.erase(it);
    agent.system_ = nullptr;
    agent.ClearPathState();
}

void NavigationSystem::AddToCrowd(NavAgent& agent) {
    if (crowd_ == nullptr || agent.crowdIndex_ >= 0) return;
    // The crowd works at the level of the mesh and the object sits baseOffset above it: with an
    // offset of 1, an object at y = 3 is placed at y = 2. Each write back to the transform adds
    // the offset again.
    Vec3 position = agent.GetTransform().Position() - Vec3(0.0f, agent.baseOffset, 0.0f);
    if (!Finite(position)) {
        Log::Error("NavAgent on '" + agent.GetObject().name + "': its position is not finite; not placed");
        return;
    }
    const float speed = NonNegative(agent.speed);
    const float acceleration = NonNegative(agent.acceleration);
    const float radius = AtLeast(agent.radius, kMinAgentSize);
    const float height = AtLeast(agent.height, kMinAgentSize);
    dtCrowdAgentParams params = MakeParams(speed, acceleration, radius, height);
    const float p[3] = {position.x, position.y, position.z};
    int index = crowd_->addAgent(p, &params);
    if (index < 0) {
        Log::Error("NavAgent on '" + agent.GetObject().name + "': the crowd is full (maxAgents " +
                   std::to_string(maxAgents) + "); the agent stays put");
        return;
    }
    // Remembers what the crowd was given, so that ApplyParameters sends an update only after a
    // change.
    agent.crowdIndex_ = index;
    agent.appliedSpeed_ = speed;
    agent.appliedAcceleration_ = acceleration;
    agent.appliedRadius_ = radius;
    agent.appliedHeight_ = height;
    const dtCrowdAgent* placed = crowd_->getAgent(index);
    // An agent too far from the mesh still gets an index, but its state is INVALID. Its transform
    // is then left alone, and the next RequestDestination tries to place it again.
    if (placed->state == DT_CROWDAGENT_STATE_WALKING) {
        agent.GetTransform().SetPosition(FromArray(placed->npos) + Vec3(0.0f, agent.baseOffset, 0.0f));
    }
}

void NavigationSystem::RemoveFromCrowd(NavAgent& agent) {
    if (crowd_ != nullptr && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    // The cleaned values are never negative, so -1 matches none of them.
    agent.appliedSpeed_ = agent.appliedAcceleration_ = agent.appliedRadius_ = agent.appliedHeight_ = -1.0f;
}

// Null means there is no crowd or the agent is not in it. A non-null result may still be off the
// mesh, so callers that need a placed agent check its state too. The pointer belongs to the crowd
// and must not be kept across a removal or a mesh change.
const dtCrowdAgent* NavigationSystem::CrowdAgent(const NavAgent& agent) const {
    if (crowd_ == nullptr || agent.crowdIndex_ < 0) return nullptr;
    return crowd_->getAgent(agent.crowdIndex_);
}

// Expects destination_ to be set already. True means only that planning has begun; ResolveRequest
// settles the status after a later crowd update. On failure hasDestination_ stays true, so
// SetNavMesh asks again when another mesh arrives.
bool NavigationSystem::RequestDestination(NavAgent& agent) {
    agent.ClearPathState();
    agent.hasDestination_ = true;
    agent.pending_ = true;
    const dtCrowdAgent* ca = CrowdAgent(agent);
    if (ca != nullptr && ca->state == DT_CROWDAGENT_STATE_INVALID) {
        // Placed off the mesh or dropped off it: try again where the object stands now.
        RemoveFromCrowd(agent);
        AddToCrowd(agent);
        // Adding may have given another slot or none, so the earlier pointer is no longer good.
        ca = CrowdAgent(agent);
    }
    if (ca == nullptr || ca->state != DT_CROWDAGENT_STATE_WALKING) {
        FailRequest(agent);
        return false;
    }
    const Vec3 d = agent.destination_;
    float nearest[3] = {d.x, d.y, d.z};
    const dtPolyRef ref = Finite(destinationSearchExtents)
                              ? NearestInBox(*query_, *filter_, d, destinationSearchExtents, nearest)
                              : 0;
    if (ref == 0 || !crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest)) {
        FailRequest(agent);
        return false;
    }
    // Detour knows only the snapped point and would call it reached; this flag makes
    // ResolveRequest report Partial all the same.
    agent.targetOffMesh_ = SnappedAway(d, nearest, mesh_->Settings());
    return true;
}

void NavigationSystem::FailRequest(NavAgent& agent) {
    if (crowd_ != nullptr && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
    // Not pending together with Invalid is the settled state that ResolveRequest leaves alone
    // until a new request is made.
    agent.pending_ = false;
    agent.status_ = NavPathStatus::Invalid;
    agent.pendingFrames_ = 0;
    agent.braking_ = false;
    // A step number the counter does not reach in practice, so the next RemainingDistance measures
    // afresh.
    agent.remainingStep_ = std::numeric_limits<uint64_t>::max();
}

void NavigationSystem::ResetTarget(NavAgent& agent) {
    if (crowd_ != nullptr && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

// Places the agent anew by removing and adding it. The transform has to be set before AddToCrowd,
// which reads the position from it. On a false result the object has still been moved to
// `position`.
bool NavigationSystem::Warp(NavAgent& agent, Vec3 position) {
    RemoveFromCrowd(agent);
    agent.ClearPathState();
    agent.GetTransform().SetPosition(position + Vec3(0.0f, agent.baseOffset, 0.0f));
    AddToCrowd(agent);
    return IsOnMesh(agent);
}

bool NavigationSystem::IsOnMesh(const NavAgent& agent) const {
    const dtCrowdAgent* ca = CrowdAgent(agent);
    return ca != nullptr && ca->state == DT_CROWDAGENT_STATE_WALKING;
}

// Without a place in the crowd the agent's own position at mesh level stands in for the end of the
// path.
Vec3 NavigationSystem::PathEnd(const NavAgent& agent) const {
    const dtCrowdAgent* ca = CrowdAgent(agent);
    if (ca == nullptr) return agent.GetTransform().Position() - Vec3(0.0f, agent.baseOffset, 0.0f);
    return FromArray(ca->corridor.getTarget());
}

float NavigationSystem::RemainingDistance(const NavAgent& agent) const {
    // The length is measured at most once per step, however often it is asked for. The infinity
    // below is not stored, so an agent added later in the same step gets a real value.
    if (agent.remainingStep_ == steps_) return agent.remaining_;
    const dtCrowdAgent* ca = CrowdAgent(agent);
    if (ca == nullptr) return std::numeric_limits<float>::infinity();
    agent.remaining_ = StraightPathLength(*ca);
    agent.remainingStep_ = steps_;
    return agent.remaining_;
}

// Adds up the legs between the corners Detour finds in the corridor. From (0,0,0) round a corner
// at (3,0,0) to (3,0,4) gives 3 + 4 = 7, where the direct line would be 5.
float NavigationSystem::StraightPathLength(const dtCrowdAgent& ca) const {
    const dtPathCorridor& corridor = ca.corridor;
    const Vec3 start = FromArray(corridor.getPos());
    const Vec3 end = FromArray(corridor.getTarget());
    float points[kMaxStraightPoints * 3];
    int count = 0;
    dtStatus status = query_->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                               corridor.getPathCount(), points, nullptr, nullptr, &count,
                                               kMaxStraightPoints);
    // The direct distance is a lower bound, used when no corners could be found.
    if (dtStatusFailed(status) || count == 0) return glm::distance(start, end);
    float length = glm::distance(start, FromArray(points));
    for (int i = 1; i < count; ++i) {
        length += glm::distance(FromArray(&points[(i - 1) * 3]), FromArray(&points[i * 3]));
    }
    // A path with more corners than the buffer: the rest counts as a straight line.
    if (count == kMaxStraightPoints) length += glm::distance(FromArray(&points[(count - 1) * 3]), end);
    return length;
}

// ---------------------------------------------------------------- stepping

void NavigationSystem::OnAfterUpdate() { Step(world_.GetTime().frameTime); }

void NavigationSystem::Step(float seconds) {
    // The negated comparison catches NaN as well as negative times; all of these become a step of
    // zero length.
    if (!(seconds >= 0.0f) || std::isinf(seconds)) seconds = 0.0f;
    // Counted before the early return, so cached distances go out of date even while there is no
    // crowd.
    ++steps_;
    if (crowd_ == nullptr) return;
    // Settings go in before the update so that a new speed or stop counts in this very step;
    // results are read only after it.
    for (NavAgent* a : agents_) {
        if (const dtCrowdAgent* ca = CrowdAgent(*a)) ApplyParameters(*a, *ca);
    }
    crowd_->update(seconds, nullptr);
    for (NavAgent* a : agents_) {
        const dtCrowdAgent* ca = CrowdAgent(*a);
        if (ca == nullptr) continue;
        ResolveRequest(*a, *ca);
        WriteTransform(*a, *ca, seconds);
    }
}

void NavigationSystem::ApplyParameters(NavAgent& agent, const dtCrowdAgent& ca) {
    // Decided afresh each step, so an agent drives on once its target moves away or its stopping
    // distance shrinks.
    agent.braking_ = false;
    const float stopping = NonNegative(agent.stoppingDistance);
    if (stopping > 0.0f && agent.HasPath() && agent.status_ != NavPathStatus::Invalid &&
        ca.targetState == DT_CROWDAGENT_TARGET_VALID) {
        // The straight line is never longer than the path: only near the end is
        // the path itself measured.
        float straight = glm::distance(FromArray(ca.npos), FromArray(ca.corridor.getTarget()));
        // With a stopping distance of 2 m, a target 1.5 m away through a wall but 9 m along the
        // path does not brake the agent.
        agent.braking_ = straight <= stopping && StraightPathLength(ca) <= stopping;
    }
    // A top speed of 0 lets the crowd slow the agent down within its acceleration, and the path is
    // kept for when it moves again.
    const float speed = agent.isStopped || agent.braking_ ? 0.0f : NonNegative(agent.speed);
    const float acceleration = NonNegative(agent.acceleration);
    const float radius = AtLeast(agent.radius, kMinAgentSize);
    const float height = AtLeast(agent.height, kMinAgentSize);
    if (speed == agent.appliedSpeed_ && acceleration == agent.appliedAcceleration_ &&
        radius == agent.appliedRadius_ && height == agent.appliedHeight_) {
        return;
    }
    dtCrowdAgentParams params = MakeParams(speed, acceleration, radius, height);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = speed;
    agent.appliedAcceleration_ = acceleration;
    agent.appliedRadius_ = radius;
    agent.appliedHeight_ = height;
}

void NavigationSystem::ResolveRequest(NavAgent& agent, const dtCrowdAgent& ca) {
    if (!agent.hasDestination_) return;
    // Without this a failed request, whose crowd target has been reset, would run into the default
    // case and fail again every step.
    if (!agent.pending_ && agent.status_ == NavPathStatus::Invalid) return;
    if (ca.state == DT_CROWDAGENT_STATE_INVALID) {
        FailRequest(agent);
        return;
    }
    switch (ca.targetState) {
        case DT_CROWDAGENT_TARGET_VALID: {
            // Partial has three causes: the destination was moved onto the mesh from too far away,
            // the crowd's own path is incomplete, or the corridor ends in another polygon than the
            // target's. It is judged every step, since replanning can change the answer.
            bool partial = agent.targetOffMesh_ || ca.partial || ca.corridor.getLastPoly() != ca.targetRef;
            agent.status_ = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
            agent.pending_ = false;
            agent.pendingFrames_ = 0;
            return;
        }
        // With a limit of 3, the fourth step in a row still spent planning fails the request;
        // reaching VALID sets the count back to 0. Until then the status is left as it was.
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            // Planning (or replanning) that never ends would leave the agent hanging.
            if (++agent.pendingFrames_ > std::max(1, pathTimeoutFrames)) FailRequest(agent);
            return;
        default:
            // Failed, or dropped by the crowd because the target left the mesh.
            FailRequest(agent);
            return;
    }
}

void NavigationSystem::WriteTransform(NavAgent& agent, const dtCrowdAgent& ca, float seconds) {
    // Velocities are copied even for an agent off the mesh, but its transform is not touched.
    agent.velocity_ = FromArray(ca.vel);
    agent.desiredVelocity_ = FromArray(ca.dvel);
    if (ca.state != DT_CROWDAGENT_STATE_WALKING) return;
    Transform& t = agent.GetTransform();
    t.SetPosition(FromArray(ca.npos) + Vec3(0.0f, agent.baseOffset, 0.0f));
    // Height is dropped so that an agent on a slope turns without tilting.
    Vec3 flat(ca.vel[0], 0.0f, ca.vel[2]);
    if (!agent.updateRotation || seconds <= 0.0f || glm::length(flat) < kTurnSpeedThreshold) return;
    Quat current = t.Rotation();
    Quat target = LookRotation(flat);
    // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
    // turn. Rounding can push the dot product above 1, where acos would give NaN.
    float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, target)));
    float angle = glm::degrees(2.0f * std::acos(cosHalf));
    float step = NonNegative(agent.angularSpeed) * seconds;
    // At 120 degrees/second and 0.1 s the step is 12, so a 90 degree turn advances by 12 / 90 of
    // the way. An angle of 0 takes the first branch, which keeps the division from ever seeing it.
    t.SetRotation(angle <= step ? target : Slerp(current, target, step / angle));
}

}  // namespace fc
