// PhysicsScene: ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <LinearMath/btAabbUtil2.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshRayGrid.h"
#include "engine/physics/PendingCollider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace fc {

namespace {

const PhysicsObject* ObjectOf(const btCollisionObject* co) {
    return co == nullptr ? nullptr : static_cast<const PhysicsObject*>(co->getUserPointer());
}

// Objects the next step rebuilds are skipped: queries see them through their stand-ins.
bool Accepts(const PhysicsObject* o, uint32_t layerMask, bool includeTriggers) {
    if (o == nullptr || o->viewed) return false;
    if ((layerMask & LayerBit(o->layer)) == 0) return false;
    return includeTriggers || o->kind != ObjectKind::Trigger;
}

bool Accepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool includeTriggers) {
    return Accepts(ObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                   layerMask, includeTriggers);
}

// The child (compound) or part a ray result names.
int ChildOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
}

struct ClosestCallback final : btCollisionWorld::ClosestRayResultCallback {
    ClosestCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, includeTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = ChildOf(r);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    uint32_t layerMask;
    bool includeTriggers;
    int child = -1;
};

struct RawHit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
};

struct AllCallback final : btCollisionWorld::RayResultCallback {
    AllCallback(uint32_t mask, bool triggers, std::vector<RawHit>& out)
        : layerMask(mask), includeTriggers(triggers), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, includeTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, ChildOf(r), float(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking along the whole ray
    }
    uint32_t layerMask;
    bool includeTriggers;
    std::vector<RawHit>& hits;
};

// The raw hits of RaycastAll, kept between rays (one list per thread) so a
// ray does not allocate; room for the hits of a busy scene is taken at once.
std::vector<RawHit>& RawHitScratch() {
    thread_local std::vector<RawHit> hits;
    if (hits.capacity() == 0) hits.reserve(64);
    hits.clear();
    return hits;
}

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& p, uint32_t mask, bool triggers, std::vector<Collider*>& o,
                    size_t s)
        : probe(p), layerMask(mask), includeTriggers(triggers), out(o), start(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, includeTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == &probe;
        Add(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
            firstIsProbe ? index1 : index0);
        return 0;
    }
    // The collider of `other` named by `index` (a compound's child), once.
    void Add(const btCollisionObject* other, int index) {
        const PhysicsObject* o = ObjectOf(other);
        if (o == nullptr) return;
        const ColliderRecord* r = o->ColliderAt(index);
        if (r == nullptr) return;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), r->collider) ==
            out.end()) {
            out.push_back(r->collider);
        }
    }
    const btCollisionObject& probe;
    uint32_t layerMask;
    bool includeTriggers;
    std::vector<Collider*>& out;
    size_t start;
};

// Bullet's contact test runs the full narrow phase on every object in the
// sphere's box: a convex shape overlapping the sphere costs a penetration
// depth search (EPA), the most costly part of a blast among a crowd. A convex
// shape whose bounds (margin included) lie well inside the sphere overlaps it
// whatever the narrow phase would find out about the depth, so it is taken
// as the contact test would report it (one collider, index -1: no compound)
// without that search. The objects are visited in the same order as the
// contact test's, so the list comes out the same; every other object goes
// through the same pair test the contact test runs.
struct OverlapSweep final : btBroadphaseAabbCallback {
    OverlapSweep(btCollisionWorld& w, btCollisionObject& p, btVector3 c, btScalar inside,
                 OverlapCallback& r)
        : world(w), probe(p), centre(c), insideSquared(inside * inside), result(r) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (co == &probe || !result.needsCollision(co->getBroadphaseHandle())) return true;
        if (WellInside(*co)) {
            result.Add(co, -1);
        } else {
            world.contactPairTest(&probe, co, result);
        }
        return true;
    }
    bool WellInside(const btCollisionObject& co) const {
        const btCollisionShape* shape = co.getCollisionShape();
        if (!shape->isConvex()) return false;  // meshes and compounds: the pair test
        btVector3 lo;
        btVector3 hi;
        shape->getAabb(co.getWorldTransform(), lo, hi);
        // The box corner farthest from the centre.
        btVector3 far = (lo - centre).absolute();
        far.setMax((hi - centre).absolute());
        return far.length2() <= insideSquared;
    }
    btCollisionWorld& world;
    btCollisionObject& probe;
    btVector3 centre;
    btScalar insideSquared;
    OverlapCallback& result;
};

// Share of the radius within which a convex shape's bounds count as well
// inside the sphere (clear of the narrow phase's margins and tolerances).
constexpr btScalar kWellInside = 0.95f;

// Unit direction and usable length, or false for a ray that can hit nothing.
bool PrepareRay(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    if (!(maxDistance > 0.0f)) return false;  // also NaN
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    direction /= length;
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsScene::ToHit(const btCollisionObject* co, int childIndex, float fraction,
                                              float length, Vec3 origin, Vec3 direction,
                                              const btVector3& normal) const {
    const PhysicsObject* o = ObjectOf(co);
    if (o == nullptr) return std::nullopt;
    const ColliderRecord* r = o->ColliderAt(childIndex);
    if (r == nullptr) return std::nullopt;
    RaycastHit hit;
    hit.collider = r->handle;
    hit.gameObject = Handle<GameObject>(*o->owner);
    hit.distance = fraction * length;
    hit.point = origin + direction * hit.distance;
    Vec3 n = ToVec3(normal);
    float nl = glm::length(n);
    hit.normal = nl > 0.0f ? n / nl : -direction;
    return hit;
}

// Bullet's own closest-hit query walks the whole broad phase along the whole
// ray, and walks a triangle mesh's tree along the whole ray even after a near
// hit, testing its nodes against the box around the whole ray. Instead a ray
// walks the broad-phase trees itself, nearer child first, skipping every node
// whose bounds start beyond the best hit so far, and casts each object it
// reaches at once (btCollisionWorld::rayTestSingle). Each object is cast in
// pieces of doubling length, nearest first, stopping at its first piece with a
// hit: that hit is its closest. Pieces overlap a little so a surface at a seam
// is not missed.
//
// Convex shapes (bodies) are cast over pieces of the whole ray starting at the
// origin (4, 8, 16... m): Bullet's ray-convex cast is approximate and its answer
// depends on the segment, so fixed segments give the same answer whichever
// way the ray reached the object. Static triangle meshes are cast through
// their own ray grid (MeshRayGrid) over the stretch of the ray inside their
// bounds: it visits only the cells up to the hit, where Bullet's tree walk
// tests every node the ray's box touches. A mesh without a grid (too large)
// goes through Bullet's tree in pieces starting where the ray enters its
// bounds, shorter than a convex shape's: a long ray over the ground or at a
// wall walks only the part of the tree near its hit.
//
// Colliders that the next step builds are not in the broad phase yet: each
// query casts their stand-ins (PendingCollider) one by one after the trees.
namespace {

constexpr float kFirstPiece = 4.0f;      // [m] convex shapes
constexpr float kFirstMeshPiece = 2.0f;  // [m] triangle meshes
constexpr float kSeam = 0.01f;           // [m]

struct RayQuery {
    Vec3 origin;
    Vec3 direction;  // unit
    float maxDistance;
    uint32_t layerMask;
    bool includeTriggers;
    btVector3 from;
    btVector3 inverse;  // 1 / direction, large where a component is 0
};

// Where the ray enters and leaves a box, clipped to [0, limit]; false if it misses.
bool RayBox(const RayQuery& q, const btVector3& lo, const btVector3& hi, float limit, float& enter, float& exit) {
    enter = 0.0f;
    exit = limit;
    for (int i = 0; i < 3; ++i) {
        float t0 = (lo[i] - q.from[i]) * q.inverse[i];
        float t1 = (hi[i] - q.from[i]) * q.inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    return enter <= exit;
}

// The nearest hit so far and the piece it was found on.
struct BestHit {
    const btCollisionObject* object = nullptr;
    int child = -1;
    float distance = std::numeric_limits<float>::infinity();  // [m] from the origin
    float from = 0.0f;                                        // [m] where its piece starts
    float pieceLength = 0.0f;                                 // [m]
    float fraction = 0.0f;                                    // along the piece
    btVector3 normal{0, 0, 0};
};

// Casts one object in pieces of doubling length (the first `piece` long) over
// [start, stop] of the ray, skipping pieces that end before `enter`; stops at
// its first piece with a hit and keeps that hit if it is nearer than `best`.
void CastInPieces(const btCollisionObject& co, const RayQuery& q, float start, float stop, float piece,
                  float enter, float exit, BestHit& best) {
    while (start < stop) {
        const float end = std::min(start + piece, stop);
        const float from = std::max(start - kSeam, 0.0f);
        if (from > best.distance || from > exit) return;  // nothing nearer can follow
        if (end >= enter) {
            const btVector3 btFrom = ToBt(q.origin + q.direction * from);
            const btVector3 btTo = ToBt(q.origin + q.direction * end);
            ClosestCallback cb(btFrom, btTo, kAllLayers, true);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), btFrom),
                                            btTransform(btQuaternion::getIdentity(), btTo),
                                            const_cast<btCollisionObject*>(&co), co.getCollisionShape(),
                                            co.getWorldTransform(), cb);
            if (cb.hasHit()) {
                const float distance = from + cb.m_closestHitFraction * (end - from);
                if (distance < best.distance) {
                    best = {cb.m_collisionObject, cb.child, distance, from, end - from,
                            float(cb.m_closestHitFraction), cb.m_hitNormalWorld};
                }
                return;
            }
        }
        start = end;
        piece *= 2.0f;
    }
}

// The ray grid of a static mesh object and the scale its shape applies, or
// nullptr when its rays go through Bullet's tree (no grid: a very large mesh).
const MeshRayGrid* GridOf(const btCollisionObject& co, btVector3& scale) {
    const PhysicsObject* o = ObjectOf(&co);
    if (o == nullptr || o->body != nullptr || o->colliders.size() != 1) return nullptr;
    const ColliderRecord& r = *o->colliders.front();
    if (r.meshGrid.Empty() || !r.meshShape) return nullptr;
    const btCollisionShape* shape = co.getCollisionShape();
    if (shape == r.meshShape.get()) {
        scale = btVector3(1, 1, 1);
        return &r.meshGrid;
    }
    if (shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const auto* scaled = static_cast<const btScaledBvhTriangleMeshShape*>(shape);
    if (scaled->getChildShape() != r.meshShape.get()) return nullptr;
    scale = scaled->getLocalScaling();
    return &r.meshGrid;
}

// Casts a static mesh over [start, stop] of the ray through its grid, in the
// mesh's unscaled space (the ray's parameter stays metres). The normal is the
// unscaled triangle's turned into the world, as Bullet's scaled meshes report
// it. False when the mesh has no grid.
bool CastGrid(const btCollisionObject& co, const RayQuery& q, float start, float stop, BestHit& best) {
    btVector3 scale;
    const MeshRayGrid* grid = GridOf(co, scale);
    if (grid == nullptr) return false;
    const float limit = std::min(stop, best.distance);
    if (!(start < limit)) return true;
    const btTransform& pose = co.getWorldTransform();
    const btVector3 from = pose.invXform(q.from) / scale;
    const btVector3 direction = (ToBt(q.direction) * pose.getBasis()) / scale;  // the inverse rotation
    MeshRayHit hit;
    if (!grid->Cast(ToVec3(from), ToVec3(direction), start, limit, hit)) return true;
    best = {&co, hit.triangle, hit.t, 0.0f, 1.0f, hit.t, pose.getBasis() * ToBt(hit.normal)};
    return true;
}

// Casts one object where the ray crosses its bounds.
void CastObject(const btCollisionObject& co, const btVector3& aabbMin, const btVector3& aabbMax,
                const RayQuery& q, BestHit& best) {
    float enter = 0.0f;
    float exit = 0.0f;
    if (!RayBox(q, aabbMin, aabbMax, std::min(q.maxDistance, best.distance), enter, exit)) return;
    if (co.getCollisionShape()->isConcave()) {
        const float start = std::max(enter - kSeam, 0.0f);
        if (CastGrid(co, q, start, std::min(exit + kSeam, q.maxDistance), best)) return;
        CastInPieces(co, q, start, std::min(exit + kSeam, q.maxDistance), kFirstMeshPiece, enter, exit, best);
    } else {
        CastInPieces(co, q, 0.0f, q.maxDistance, kFirstPiece, enter, exit, best);
    }
}

// One broad-phase leaf: filters, then casts its object.
void CastLeaf(const btBroadphaseProxy& proxy, const RayQuery& q, BestHit& best) {
    // The group is the object's layer bit: masked layers are rejected without a lookup.
    if ((static_cast<uint32_t>(proxy.m_collisionFilterGroup) & q.layerMask) == 0) return;
    if (!Accepts(&proxy, q.layerMask, q.includeTriggers)) return;
    CastObject(*static_cast<const btCollisionObject*>(proxy.m_clientObject), proxy.m_aabbMin,
               proxy.m_aabbMax, q, best);
}

// Walks one broad-phase tree, nearer child first, casting each object reached.
void CastTree(const btDbvtNode* root, const RayQuery& q, BestHit& best,
              std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    if (root == nullptr) return;
    stack.clear();
    stack.push_back({root, 0.0f});
    while (!stack.empty()) {
        const auto [node, enter] = stack.back();
        stack.pop_back();
        if (enter > best.distance) continue;  // pushed before a nearer hit was found
        if (node->isleaf()) {
            CastLeaf(*static_cast<const btBroadphaseProxy*>(node->data), q, best);
            continue;
        }
        const float limit = std::min(q.maxDistance, best.distance);
        float in[2];
        float out = 0.0f;
        bool crossed[2];
        for (int i = 0; i < 2; ++i) {
            const btDbvtVolume& v = node->childs[i]->volume;
            crossed[i] = RayBox(q, v.Mins(), v.Maxs(), limit, in[i], out);
        }
        // The nearer child goes on top of the stack, so it is cast first.
        const int nearer = (crossed[0] && crossed[1]) ? (in[1] < in[0] ? 1 : 0) : (crossed[0] ? 0 : 1);
        const int farther = 1 - nearer;
        if (crossed[farther]) stack.push_back({node->childs[farther], in[farther]});
        if (crossed[nearer]) stack.push_back({node->childs[nearer], in[nearer]});
    }
}

RayQuery MakeQuery(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                   bool includeTriggers) {
    RayQuery q{origin, direction, maxDistance, layerMask, includeTriggers, ToBt(origin), btVector3()};
    for (int i = 0; i < 3; ++i) {
        q.inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    }
    return q;
}

// A stand-in for a collider the next step builds that this query takes.
bool Sees(const PendingCollider& p, uint32_t layerMask, bool includeTriggers) {
    return p.visible && Accepts(&p.view, layerMask, includeTriggers);
}

}  // namespace

std::optional<RaycastHit> PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
    if (!PrepareRay(origin, direction, maxDistance)) return std::nullopt;
    ViewPending();
    const RayQuery q = MakeQuery(origin, direction, maxDistance, layerMask, includeTriggers);
    BestHit best;
    // Both sets of the broad phase: settled objects first (mostly the level,
    // which most rays hit), so their hit cuts the walk through the moving ones.
    CastTree(broadphase_.m_sets[1].m_root, q, best, rayStack_);
    CastTree(broadphase_.m_sets[0].m_root, q, best, rayStack_);
    for (size_t i = 0; i < pendingCount_; ++i) {
        const PendingCollider& p = *pending_[i];
        if (Sees(p, layerMask, includeTriggers)) {
            CastObject(*p.view.object, p.aabbMin, p.aabbMax, q, best);
        }
    }
    if (best.object == nullptr) return std::nullopt;
    auto hit = ToHit(best.object, best.child, best.fraction, best.pieceLength,
                     origin + direction * best.from, direction, best.normal);
    if (hit) hit->distance += best.from;
    return hit;
}

size_t PhysicsScene::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                std::vector<RaycastHit>& out, bool includeTriggers) {
    if (!PrepareRay(origin, direction, maxDistance)) return 0;
    ViewPending();
    std::vector<RawHit>& raw = RawHitScratch();
    AllCallback cb(layerMask, includeTriggers, raw);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    world_.rayTest(from, to, cb);
    const RayQuery q = MakeQuery(origin, direction, maxDistance, layerMask, includeTriggers);
    for (size_t i = 0; i < pendingCount_; ++i) {
        const PendingCollider& p = *pending_[i];
        float enter = 0.0f;
        float exit = 0.0f;
        if (!Sees(p, layerMask, includeTriggers) ||
            !RayBox(q, p.aabbMin, p.aabbMax, maxDistance, enter, exit)) {
            continue;
        }
        btCollisionObject& co = *p.view.object;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &co,
                                        co.getCollisionShape(), co.getWorldTransform(), cb);
    }
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    const size_t start = out.size();
    for (const RawHit& h : raw) {
        auto hit = ToHit(h.object, h.child, h.fraction, maxDistance, origin, direction, h.normal);
        if (!hit) continue;
        // Each collider once, at its nearest hit (meshes report every triangle crossed).
        bool seen = false;
        for (size_t i = start; i < out.size() && !seen; ++i) seen = out[i].collider == hit->collider;
        if (!seen) out.push_back(*hit);
    }
    return out.size() - start;
}

size_t PhysicsScene::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                   std::vector<Collider*>& out, bool includeTriggers) {
    if (!IsFinite(center) || !(radius > 0.0f) || std::isinf(radius)) return 0;
    ViewPending();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const size_t start = out.size();
    OverlapCallback cb(probe, layerMask, includeTriggers, out, start);
    // As btCollisionWorld::contactTest, with the shortcut above.
    btVector3 aabbMin;
    btVector3 aabbMax;
    sphere.getAabb(probe.getWorldTransform(), aabbMin, aabbMax);
    OverlapSweep sweep(world_, probe, ToBt(center), btScalar(radius) * kWellInside, cb);
    broadphase_.aabbTest(aabbMin, aabbMax, sweep);
    const btVector3 reach(radius, radius, radius);
    for (size_t i = 0; i < pendingCount_; ++i) {
        const PendingCollider& p = *pending_[i];
        if (Sees(p, layerMask, includeTriggers) &&
            TestAabbAgainstAabb2(ToBt(center) - reach, ToBt(center) + reach, p.aabbMin,
                                 p.aabbMax)) {
            world_.contactPairTest(&probe, p.view.object.get(), cb);
        }
    }
    return out.size() - start;
}

}  // namespace fc
