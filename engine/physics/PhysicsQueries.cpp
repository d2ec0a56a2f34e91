// PhysicsScene: ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace fc {

namespace {

const PhysicsObject* ObjectOf(const btCollisionObject* co) {
    return co == nullptr ? nullptr : static_cast<const PhysicsObject*>(co->getUserPointer());
}

bool Accepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool includeTriggers) {
    const auto* o = ObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (o == nullptr) return false;
    if ((layerMask & LayerBit(o->layer)) == 0) return false;
    return includeTriggers || o->kind != ObjectKind::Trigger;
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

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& p, uint32_t mask, bool triggers, std::vector<Collider*>& o,
                    size_t s)
        : probe(p), layerMask(mask), includeTriggers(triggers), out(o), start(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, layerMask, includeTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == &probe;
        const PhysicsObject* o = ObjectOf(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject());
        if (o == nullptr) return 0;
        const ColliderRecord* r = o->ColliderAt(firstIsProbe ? index1 : index0);
        if (r == nullptr) return 0;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), r->collider) == out.end()) {
            out.push_back(r->collider);
        }
        return 0;
    }
    const btCollisionObject& probe;
    uint32_t layerMask;
    bool includeTriggers;
    std::vector<Collider*>& out;
    size_t start;
};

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

// Bullet walks a triangle mesh's tree along the whole ray even after a near
// hit, and tests its nodes against the box around the whole ray. Long rays
// therefore go in pieces of doubling length, nearest first, stopping at the
// first piece with a hit: that hit is the closest. Pieces overlap a little so
// a surface at a seam is not missed.
std::optional<RaycastHit> PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
    constexpr float kFirstPiece = 4.0f;  // [m]
    constexpr float kSeam = 0.01f;       // [m]
    if (!PrepareRay(origin, direction, maxDistance)) return std::nullopt;
    FlushChanges();
    float start = 0.0f;
    float piece = kFirstPiece;
    while (start < maxDistance) {
        const float end = std::min(start + piece, maxDistance);
        const float from = std::max(start - kSeam, 0.0f);
        const Vec3 a = origin + direction * from;
        const btVector3 btFrom = ToBt(a);
        const btVector3 btTo = ToBt(origin + direction * end);
        ClosestCallback cb(btFrom, btTo, layerMask, includeTriggers);
        world_.rayTest(btFrom, btTo, cb);
        if (cb.hasHit()) {
            auto hit = ToHit(cb.m_collisionObject, cb.child, cb.m_closestHitFraction, end - from, a,
                             direction, cb.m_hitNormalWorld);
            if (hit) hit->distance += from;
            return hit;
        }
        start = end;
        piece *= 2.0f;
    }
    return std::nullopt;
}

size_t PhysicsScene::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                std::vector<RaycastHit>& out, bool includeTriggers) {
    if (!PrepareRay(origin, direction, maxDistance)) return 0;
    FlushChanges();
    std::vector<RawHit> raw;
    AllCallback cb(layerMask, includeTriggers, raw);
    world_.rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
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
    FlushChanges();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const size_t start = out.size();
    OverlapCallback cb(probe, layerMask, includeTriggers, out, start);
    world_.contactTest(&probe, cb);
    return out.size() - start;
}

}  // namespace fc
