#pragma once
// The simulation behind PhysicsWorld (engine-internal): Bullet's world, the
// records of colliders, bodies and joints, and the step.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsCounts.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SteppedWorld.h"

namespace fc {

class Collider;
class Joint;
class RigidBody;
struct ColliderRecord;
struct JointRecord;
struct PendingCollider;
struct PhysicsObject;

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const { return gravity_; }
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetSubSteps(int subSteps);
    int SubSteps() const { return subSteps_; }

    void Step(float step);

    // Queries leave the simulation as they found it: colliders the next step
    // builds are seen through stand-ins (PendingCollider).
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      uint32_t layerMask, bool includeTriggers);
    size_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      std::vector<RaycastHit>& out, bool includeTriggers);
    size_t OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                         std::vector<Collider*>& out, bool includeTriggers);

    // Tick hooks, called by SteppedWorld.
    void BeforeTick();
    void AfterTick(float tickSeconds);

    // The Bullet body of a RigidBody in the world, or nullptr.
    static btRigidBody* BulletBody(const RigidBody& body);
    size_t TouchingPairCount() const { return contacts_.TouchingCount(); }
    // Shapes built and objects put back into the simulation, since the scene began.
    const PhysicsCounts& Counts() const { return counts_; }
    // Records alive now (bodies and standalone colliders, colliders, joints)
    // and the collision objects in Bullet's world.
    PhysicsLiveCounts LiveCounts() const {
        return {objects_.size(), colliders_.size(), joints_.size(),
                static_cast<size_t>(world_.getNumCollisionObjects())};
    }

private:
    PhysicsObject& NewObject(GameObject& owner, ObjectKind kind);
    void DeleteObject(PhysicsObject& object);
    void RemoveFromWorld(PhysicsObject& object);
    void Place(ColliderRecord& record);
    void Unplace(ColliderRecord& record);
    void Rebuild(PhysicsObject& object);
    void RebuildStandalone(PhysicsObject& object);
    void RebuildBody(PhysicsObject& object);
    void ApplyBodySettings(PhysicsObject& object, float step);
    void ApplyMotion(PhysicsObject& object);
    void Settle(PhysicsObject& object);
    void AddToWorld(PhysicsObject& object);
    void RefreshShape(ColliderRecord& record, Vec3 scale);
    bool ReadPose(PhysicsObject& object, btTransform& pose);
    void SyncPose(PhysicsObject& object);
    void PlaceTriggers();
    void SyncBeforeStep(float step);
    void ViewPending();
    void GatherPending();
    void AddPending(ColliderRecord& record);
    void PlacePending(PendingCollider& pending);
    void DropPending();
    void SyncJoints();
    void BuildJoint(JointRecord& record);
    void DropJoint(JointRecord& record);
    void DropJointsOf(const PhysicsObject& object);
    void WriteBack();
    btTransform ColliderOffset(const ColliderRecord& record, Vec3 scale) const;
    std::optional<RaycastHit> ToHit(const btCollisionObject* co, int childIndex, float fraction,
                                    float length, Vec3 origin, Vec3 direction,
                                    const btVector3& normal) const;

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PairFilter filter_;
    SteppedWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_, *this};
    btEmptyShape emptyShape_;

    std::vector<std::unique_ptr<PhysicsObject>> objects_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<PhysicsObject*> writeOrder_;  // dynamic bodies, parents first
    ContactTracker contacts_;
    // Broad-phase nodes still to visit and where the ray enters them [m]; reused by every Raycast.
    std::vector<std::pair<const btDbvtNode*, float>> rayStack_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    int subSteps_ = 1;
    float lastStep_ = 0.02f;
    uint32_t nextId_ = 1;
    uint64_t steps_ = 0;  // engine steps run
    PhysicsCounts counts_;
    // Stand-ins for the colliders the next step (re)builds, for queries: the
    // first pendingCount_ are in use, the others kept for later frames.
    std::vector<std::unique_ptr<PendingCollider>> pending_;
    size_t pendingCount_ = 0;
    // Something was added, removed or marked for rebuilding since the stand-ins were gathered.
    bool changed_ = false;
};

}  // namespace fc
