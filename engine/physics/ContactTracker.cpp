/*
 * Turns Bullet's contact manifolds into begin and end events for components. ScanTick collects the
 * pairs with contact points, sorts them by key and merges them with the pairs already touching;
 * Begin and End queue events. Dispatch delivers the queue later, so callbacks run outside the
 * scan. Events hold handles, resolved at delivery, as a collider can go away in between. Forget
 * must be called for an object that leaves, since touching pairs keep its raw address.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/RigidBody.h"

namespace fc {

ContactTracker::ContactTracker() {
    found_.reserve(kReservedPairs);
    touching_.reserve(kReservedPairs);
    nextTouching_.reserve(kReservedPairs);
    pending_.reserve(kReservedPairs);
    dispatching_.reserve(kReservedPairs);
}

namespace {

const PhysicsObject* ObjectOf(const btCollisionObject* co) {
    return co == nullptr ? nullptr : static_cast<const PhysicsObject*>(co->getUserPointer());
}

uint64_t PairKey(const PhysicsObject& a, const PhysicsObject& b) {
    // Ordering the ids makes the key the same whichever body Bullet lists first: ids 3 and 7 give
    // 3 * 2^32 + 7 both ways. Ids must fit in 32 bits for keys to stay distinct.
    uint64_t lo = std::min(a.id, b.id);
    uint64_t hi = std::max(a.id, b.id);
    return (lo << 32) | hi;
}

// Velocity of the object's material at world point p, as it was at the start of the tick.
Vec3 PointVelocity(const PhysicsObject& o, Vec3 p) {
    const btRigidBody* rb = btRigidBody::upcast(o.object.get());
    if (rb == nullptr) return Vec3(0.0f);
    Vec3 arm = p - ToVec3(rb->getCenterOfMassPosition());
    if (o.kind == ObjectKind::Dynamic) {
        // By now the solver has changed the live velocity, so the values stored for the tick are
        // used. A spin of (0, 0, 2) with arm (1, 0, 0) adds (0, 2, 0).
        return o.tickVelocity + glm::cross(o.tickAngularVelocity, arm);
    }
    if (o.kind == ObjectKind::Kinematic) {
        return ToVec3(rb->getLinearVelocity()) + glm::cross(ToVec3(rb->getAngularVelocity()), arm);
    }
    return Vec3(0.0f);
}

Handle<Collider> ColliderHandle(const PhysicsObject& o, int index) {
    const ColliderRecord* r = o.ColliderAt(index);
    return r == nullptr ? Handle<Collider>() : r->handle;
}

// Calls `call` on every enabled component of `object`, including ones added
// by earlier calls; stops if the object is switched off meanwhile.
template <class F>
void ForEachComponent(GameObject& object, F call) {
    // A callback may destroy the object or add components, so the loop goes by index, rereads the
    // size and tests the handle before touching `object` again.
    Handle<GameObject> self(object);
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (c->IsActiveAndEnabled() && !c->IsDestroyPending()) call(*c);
        if (!self || !object.ActiveInHierarchy()) return;
    }
}

}  // namespace

void ContactTracker::ScanTick(btDispatcher& dispatcher, float tickSeconds) {
    found_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold while only the bounding boxes overlap; without points the
        // pair counts as apart.
        if (points == 0) continue;
        const PhysicsObject* o0 = ObjectOf(m->getBody0());
        const PhysicsObject* o1 = ObjectOf(m->getBody1());
        if (o0 == nullptr || o1 == nullptr) continue;
        float minDistance = m->getContactPoint(0).getDistance();
        for (int p = 1; p < points; ++p) {
            minDistance = std::min(minDistance, float(m->getContactPoint(p).getDistance()));
        }
        found_.push_back({PairKey(*o0, *o1), m, minDistance});
    }
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
    });

    // Walk the pairs found in this tick against those touching after the last one.
    nextTouching_.clear();
    size_t i = 0;
    size_t j = 0;
    // Both lists are in key order, so one pass sorts out every pair. With 5 and 8 found and 5 and
    // 6 touching, 5 is kept, 6 ends and 8 begins if it meets.
    while (i < found_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < found_.size() && found_[i].key < touching_[j].key)) {
            // A pair that does not meet yet is not recorded, so it is tested again next tick if it
            // still has contact points.
            if (Meets(found_[i], tickSeconds)) Begin(found_[i], nextTouching_);
        } else if (i == found_.size() || touching_[j].key < found_[i].key) {
            End(touching_[j], true, true);
            ++j;
            continue;
        } else {
            // A known pair is not tested for distance again: it lasts until its manifolds hold no
            // points, so jitter around the begin distance raises no new events.
            nextTouching_.push_back(touching_[j]);
            ++j;
        }
        // Several manifolds of one pair (compound shapes): the closest came first.
        const uint64_t key = found_[i].key;
        while (i < found_.size() && found_[i].key == key) ++i;
    }
    // The new list was filled in key order, which the next merge relies on; swapping keeps both
    // buffers' capacity.
    touching_.swap(nextTouching_);
}

// The solver also acts on contacts still a little apart, stopping the bodies
// within the tick; such a contact starts now, not in the next tick.
bool ContactTracker::Meets(const Found& found, float tickSeconds) {
    if (found.minDistance <= kBeginDistance) return true;
    const btPersistentManifold& m = *found.manifold;
    const PhysicsObject* o0 = ObjectOf(m.getBody0());
    const PhysicsObject* o1 = ObjectOf(m.getBody1());
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        Vec3 at = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
        Vec3 relative = PointVelocity(*o0, at) - PointVelocity(*o1, at);
        // `relative` is body 0 seen from body 1, so approaching gives a negative dot with this
        // normal; the sign flip makes the closing speed positive.
        float closing = -glm::dot(relative, ToVec3(pt.m_normalWorldOnB));  // normal points at body 0
        // At 5 m/s and a 0.02 s tick the limit is 0.001 + 0.1 = 0.101 m. Separating bodies count
        // as 0, so the limit never drops below kBeginDistance.
        if (pt.getDistance() <= kBeginDistance + std::max(closing, 0.0f) * tickSeconds) return true;
    }
    return false;
}

void ContactTracker::Begin(const Found& found, std::vector<Touch>& into) {
    const btPersistentManifold& m = *found.manifold;
    const PhysicsObject* o0 = ObjectOf(m.getBody0());
    const PhysicsObject* o1 = ObjectOf(m.getBody1());
    const bool swap = o1->id < o0->id;  // A is the object with the lower id
    const PhysicsObject& a = swap ? *o1 : *o0;
    const PhysicsObject& b = swap ? *o0 : *o1;

    int closest = 0;
    for (int p = 1; p < m.getNumContacts(); ++p) {
        if (m.getContactPoint(p).getDistance() < m.getContactPoint(closest).getDistance()) closest = p;
    }
    const btManifoldPoint& first = m.getContactPoint(closest);
    Touch touch;
    touch.key = found.key;
    touch.a = &a;
    touch.b = &b;
    // m_index0 belongs to Bullet's body 0, so the indices swap along with the objects.
    touch.colliderA = ColliderHandle(a, swap ? first.m_index1 : first.m_index0);
    touch.colliderB = ColliderHandle(b, swap ? first.m_index0 : first.m_index1);
    touch.trigger = a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger;
    into.push_back(touch);

    Event e;
    e.type = touch.trigger ? EventType::TriggerBegin : EventType::CollisionBegin;
    e.a = touch.colliderA;
    e.b = touch.colliderB;
    if (!touch.trigger) {
        // The manifold's normal points from its second body towards its first.
        const float towardsA = swap ? -1.0f : 1.0f;
        e.contactCount = std::min(m.getNumContacts(), Collision::kMaxContacts);
        for (int p = 0; p < e.contactCount; ++p) {
            const btManifoldPoint& pt = m.getContactPoint(p);
            ContactPoint& c = e.contacts[static_cast<size_t>(p)];
            c.point = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
            c.normal = towardsA * ToVec3(pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
        }
        Vec3 at = 0.5f * (ToVec3(first.getPositionWorldOnA()) + ToVec3(first.getPositionWorldOnB()));
        e.velocityOfA = PointVelocity(a, at) - PointVelocity(b, at);
    }
    pending_.push_back(e);
}

void ContactTracker::End(const Touch& touch, bool toA, bool toB) {
    // Solid pairs have no end event; they just leave the touching list.
    if (!touch.trigger) return;
    Event e;
    e.type = EventType::TriggerEnd;
    e.a = touch.colliderA;
    e.b = touch.colliderB;
    e.toA = toA;
    e.toB = toB;
    pending_.push_back(e);
}

void ContactTracker::Forget(const PhysicsObject& object) {
    size_t kept = 0;
    for (size_t i = 0; i < touching_.size(); ++i) {
        const Touch& t = touching_[i];
        if (t.a == &object || t.b == &object) {
            // Only the side that stays is told. The pair leaves the list here, so the next scan
            // cannot end it a second time.
            End(t, t.a != &object, t.b != &object);
        } else {
            touching_[kept++] = t;
        }
    }
    touching_.resize(kept);
}

void ContactTracker::Dispatch() {
    // Callbacks may remove objects, which queues events for the next dispatch.
    dispatching_.swap(pending_);
    // pending_ is now the other, emptied list, so events queued by a callback cannot disturb this
    // loop.
    for (const Event& e : dispatching_) Deliver(e);
    dispatching_.clear();
}

bool ContactTracker::Receives(const Collider& collider) {
    const GameObject& o = collider.GetObject();
    return collider.IsActiveAndEnabled() && !collider.IsDestroyPending() && !o.IsDestroyPending();
}

void ContactTracker::Deliver(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        const bool asA = side == 0;
        if (asA ? !e.toA : !e.toB) continue;
        // Resolved anew for each side, since the first side's callbacks may have destroyed either
        // collider.
        Collider* self = asA ? e.a.Get() : e.b.Get();
        Collider* other = asA ? e.b.Get() : e.a.Get();
        // Only the receiver must be active, so a trigger end still arrives when the other collider
        // was disabled but still exists.
        if (self == nullptr || other == nullptr || !Receives(*self)) continue;
        switch (e.type) {
            case EventType::CollisionBegin:
                DeliverCollision(e, *self, *other, asA);
                break;
            case EventType::TriggerBegin:
                ForEachComponent(self->GetObject(), [&](Component& c) { c.OnTriggerBegin(*other); });
                break;
            case EventType::TriggerEnd:
                ForEachComponent(self->GetObject(), [&](Component& c) { c.OnTriggerEnd(*other); });
                break;
        }
    }
}

void ContactTracker::DeliverCollision(const Event& e, Collider& self, Collider& other, bool asA) {
    Collision c;
    c.collider = Handle<Collider>(other);
    c.gameObject = Handle<GameObject>(other.GetObject());
    RigidBody* body = other.GetObject().GetComponent<RigidBody>();
    if (body != nullptr && body->Record() != nullptr) c.rigidBody = Handle<RigidBody>(body);
    c.thisCollider = Handle<Collider>(self);
    // With the ground as A and a ball falling at 5 m/s as B, velocityOfA is (0, 5, 0) and the ball
    // gets (0, -5, 0). The normals flip in the same way.
    c.relativeVelocity = asA ? e.velocityOfA : -e.velocityOfA;
    c.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount; ++i) {
        ContactPoint p = e.contacts[static_cast<size_t>(i)];
        if (!asA) p.normal = -p.normal;
        c.contacts[static_cast<size_t>(i)] = p;
    }
    ForEachComponent(self.GetObject(), [&](Component& comp) { comp.OnCollisionBegin(c); });
}

}  // namespace fc
