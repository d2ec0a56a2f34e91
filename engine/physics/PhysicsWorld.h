#pragma once
// The physics simulation of a World, added as a system:
//     world.AddSystem<PhysicsWorld>();
// Colliders, bodies and joints find it with world.GetSystem<PhysicsWorld>().
//
// Stepping: once per engine physics step (World fixed step, 0.02 s by
// default) it
//   1. reads the transforms of static colliders and kinematic bodies, and of
//      dynamic bodies moved by game code, and the components' fields;
//   2. runs SubSteps() simulation ticks of step / SubSteps() each (1 by
//      default: one tick per engine step; forces added for the step act over
//      all its ticks);
//   3. writes the poses of dynamic bodies back to their transforms;
//   4. dispatches the contacts found during the ticks: OnCollisionBegin,
//      OnTriggerBegin and OnTriggerEnd to every enabled component of both
//      objects.
// Contacts are read after every tick, so a contact that begins and ends within
// one engine step still gives its begin (and, for triggers, its end) once.
// A pair of colliders "begins" in the tick where their surfaces come within
// 1 mm of each other (or close enough to meet within the tick at their closing
// speed) and "ends" when they are further apart than the contact margin
// (about 2 cm). Collision begins are reported for pairs with at least one
// dynamic body; trigger events need a rigid body on one side.
//
// Dispatch order is the order contacts were found. During dispatch objects may
// be removed, deactivated or created: events for a receiver that is
// deactivated, disabled or waiting for removal are skipped, as are events
// whose other collider has been freed.
//
// Queries (Raycast, RaycastAll, OverlapSphere) see the state after the last
// step plus colliders added, removed or re-placed since (those at their
// objects' poses now). They never run game code and never change the
// simulation: the next step comes out the same whether anything looked or not.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsCounts.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class Collider;
class PhysicsScene;
class Transform;
class World;

class PhysicsWorld final : public WorldSystem {
public:
    // Rays are cut to this length [m]; a longer or infinite maxDistance is this.
    static constexpr float kMaxRayDistance = 10000.0f;
    static constexpr int kMaxSubSteps = 16;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The system of `world`, or nullptr.
    static PhysicsWorld* Of(const World& world);

    // [m/s^2], default (0, -9.81, 0). A non-finite vector is refused (error line).
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;

    // Whether objects on layers a and b collide (both ways). All pairs are on
    // at start. Layers outside 0..31 are refused with an error line.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Simulation ticks per engine step [Limit: 1..kMaxSubSteps; others are clamped].
    void SetSubSteps(int subSteps);
    int SubSteps() const;

    // The closest hit of a ray from `origin` along `direction` (need not be
    // unit length) within `maxDistance` on the layers in `layerMask`. No hit
    // for a zero, NaN or infinite direction, a non-finite origin, or a
    // maxDistance that is not above 0. Triggers are skipped unless
    // includeTriggers. A ray that starts inside a box, sphere or capsule does
    // not hit that collider; triangle meshes are hit from both sides.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = kMaxRayDistance,
                                      uint32_t layerMask = kAllLayers,
                                      bool includeTriggers = false) const;
    // Every collider the ray hits (the closest hit on each), nearest first,
    // appended to `out`. Returns the number appended. Same rules as Raycast.
    size_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      std::vector<RaycastHit>& out, bool includeTriggers = false) const;
    // The closest hit on the level's fixed geometry alone (colliders that are
    // no trigger and have no rigid body: Collider::IsStaticGeometry), skipping
    // colliders on `ignoreRoot` or its children (null: none). What moves, such
    // as bombs, debris, soldiers and the player, is looked through: a probe
    // for ground or a wall to jump never settles on it. Same rules as Raycast.
    std::optional<RaycastHit> RaycastStatic(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask = kAllLayers,
                                            const Transform* ignoreRoot = nullptr) const;
    // Every collider on the layers in `layerMask` that overlaps the sphere,
    // each once, appended to `out` (valid until objects are removed).
    // Returns the number appended; none for a non-finite centre or a radius
    // that is not above 0.
    size_t OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                         std::vector<Collider*>& out, bool includeTriggers = false) const;

    void OnPhysicsStep(float step) override;

    // Shapes built and objects put back into the simulation so far (for
    // tests and benchmarks: moving and turning objects add to neither).
    const PhysicsCounts& Counts() const;
    // What the simulation holds now (for tests that look for leaks).
    PhysicsLiveCounts LiveCounts() const;

    // Engine-internal: the simulation behind this system.
    PhysicsScene& Scene() { return *scene_; }

private:
    std::unique_ptr<PhysicsScene> scene_;
    // Scratch of RaycastStatic, kept so a probe each frame does not allocate.
    mutable std::vector<RaycastHit> staticHits_;
};

}  // namespace fc
