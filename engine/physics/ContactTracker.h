#pragma once
// Finds where pairs of collision objects start and stop touching, tick by
// tick, and hands the resulting events to the components after the step
// (engine-internal).

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collision.h"

namespace fc {

class Collider;
class GameObject;
struct PhysicsObject;

class ContactTracker {
public:
    // Room for this many touching pairs and events before any list grows, so
    // contacts starting and ending in play allocate nothing.
    static constexpr size_t kReservedPairs = 512;
    ContactTracker();

    // A contact starts in the tick where the surfaces are this close [m], or
    // close enough to meet within the tick at their closing speed.
    static constexpr float kBeginDistance = 0.001f;

    // Reads the contact manifolds after one tick of `tickSeconds`.
    void ScanTick(btDispatcher& dispatcher, float tickSeconds);
    // `object` leaves the simulation: its pairs are dropped and the other side
    // of each trigger pair gets its end with the next dispatch.
    void Forget(const PhysicsObject& object);
    // Delivers the events gathered since the last dispatch.
    void Dispatch();
    size_t TouchingCount() const { return touching_.size(); }

private:
    enum class EventType : uint8_t { CollisionBegin, TriggerBegin, TriggerEnd };
    struct Event {
        EventType type = EventType::CollisionBegin;
        Handle<Collider> a;
        Handle<Collider> b;
        bool toA = true;
        bool toB = true;
        Vec3 velocityOfA{0.0f};  // A relative to B
        std::array<ContactPoint, Collision::kMaxContacts> contacts{};  // normals towards A
        int contactCount = 0;
    };
    struct Touch {
        uint64_t key = 0;
        const PhysicsObject* a = nullptr;
        const PhysicsObject* b = nullptr;
        Handle<Collider> colliderA;
        Handle<Collider> colliderB;
        bool trigger = false;
    };
    struct Found {
        uint64_t key = 0;
        const btPersistentManifold* manifold = nullptr;  // the closest of the pair's manifolds
        float minDistance = 0.0f;
    };

    static bool Meets(const Found& found, float tickSeconds);
    void Begin(const Found& found, std::vector<Touch>& into);
    void End(const Touch& touch, bool toA, bool toB);
    void Deliver(const Event& event);
    static void DeliverCollision(const Event& event, Collider& self, Collider& other, bool asA);
    static bool Receives(const Collider& collider);

    std::vector<Found> found_;
    std::vector<Touch> touching_;  // sorted by key
    std::vector<Touch> nextTouching_;
    std::vector<Event> pending_;
    std::vector<Event> dispatching_;
};

}  // namespace fc
