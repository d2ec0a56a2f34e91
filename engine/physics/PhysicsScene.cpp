#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/PendingCollider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeBuilder.h"

namespace fc {

namespace {

std::string Named(const GameObject& o) { return "'" + o.name + "'"; }

int DepthOf(const GameObject& o) {
    int depth = 0;
    for (const Transform* t = o.transform.Parent(); t != nullptr; t = t->Parent()) ++depth;
    return depth;
}

Vec3 ScaleOf(const Mat4& m) {
    return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

// Drag as the share of velocity lost per engine step, v <- v / (1 + drag * step),
// turned into Bullet's damping, which works per second: v <- v * (1 - d)^dt.
float DampingFor(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    float keep = std::pow(1.0f + drag * step, -1.0f / step);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

bool IsMesh(const Collider& c) { return c.Describe().kind == ColliderShape::Kind::Mesh; }

// World scales and shape sizes computed through a turning hierarchy differ in
// their last bits from step to step (0.99999994 against 1.00000024); a shape is
// rebuilt only for a change beyond this share of the value. The built value is
// what is compared, so a slow drift still rebuilds once it adds up.
constexpr float kRebuildTolerance = 1e-4f;
constexpr float kToleranceFloor = 1e-3f;  // below this magnitude the tolerance is absolute

bool Near(float a, float b) {
    if (a == b) return true;  // also equal infinities
    const float size = std::max({std::fabs(a), std::fabs(b), kToleranceFloor});
    return std::fabs(a - b) <= kRebuildTolerance * size;
}

bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.meshVersion == b.meshVersion && Near(a.center, b.center) &&
           Near(a.size, b.size) && Near(a.radius, b.radius) && Near(a.height, b.height);
}

// A standalone collider that stopped moving goes back to sleep after this many
// steps (0.5 s at the default step): asleep, it no longer wakes the bodies
// resting on it and leaves Bullet's per-tick pass. The delay keeps one that
// pauses between moves (a soldier aiming) from going to and fro between the
// broad phase's moving and fixed trees, which costs a tree search each time.
constexpr uint64_t kSettleSteps = 25;

constexpr size_t kKeptPending = 64;  // query stand-ins kept from frame to frame

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    size_t i = item.index;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and 4096 pair
// algorithms (some 4 MB, all of it touched when they are made); a played
// mission keeps at most about 125 manifolds and 150 pairs at once. Past a
// pool Bullet allocates more on its own.
btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

PhysicsScene::PhysicsScene() : configuration_(CollisionPools()) {
    world_.setGravity(ToBt(gravity_));
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Static colliders update their bounds only when they move (SyncPose).
    world_.setForceUpdateAllAabbs(false);
    // Four solver passes per step, a usual figure for phone game physics at a
    // 0.02 s step: ragdoll joints still hold and come to rest (tested), and a
    // step of 210 awake bodies stays within its 1 ms budget with Debian's
    // Bullet, which is built without its SIMD solver. Bullet's ten passes cost
    // about a third more.
    world_.getSolverInfo().m_numIterations = 4;
}

PhysicsScene::~PhysicsScene() {
    for (auto& j : joints_) {
        DropJoint(*j);
        j->joint->SetRecord(nullptr);
    }
    for (auto& c : colliders_) c->collider->SetRecord(nullptr);
    for (auto& o : objects_) {
        RemoveFromWorld(*o);
        if (o->body != nullptr) o->body->SetRecord(nullptr);
    }
}

// ---------------------------------------------------------------- records

PhysicsObject& PhysicsScene::NewObject(GameObject& owner, ObjectKind kind) {
    auto owned = std::make_unique<PhysicsObject>();
    PhysicsObject& o = *owned;
    o.id = nextId_++;
    o.kind = kind;
    o.owner = &owner;
    o.layer = owner.Layer();
    o.index = objects_.size();
    if (kind == ObjectKind::Static || kind == ObjectKind::Trigger) {
        o.object = std::make_unique<btCollisionObject>();
        o.object->setUserPointer(&o);
    }
    objects_.push_back(std::move(owned));
    changed_ = true;
    return o;
}

void PhysicsScene::DeleteObject(PhysicsObject& object) {
    changed_ = true;  // a stand-in may point at it
    RemoveFromWorld(object);
    writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &object),
                      writeOrder_.end());
    SwapRemove(objects_, object);
}

void PhysicsScene::RemoveFromWorld(PhysicsObject& object) {
    if (!object.inWorld) return;
    if (btRigidBody* rb = btRigidBody::upcast(object.object.get())) {
        world_.removeRigidBody(rb);
    } else {
        world_.removeCollisionObject(object.object.get());
    }
    object.inWorld = false;
}

void PhysicsScene::AddCollider(Collider& collider) {
    if (collider.Record() != nullptr) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &collider;
    r.handle = Handle<Collider>(collider);
    r.index = colliders_.size();
    collider.SetRecord(&r);
    colliders_.push_back(std::move(owned));
    Place(r);
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    ColliderRecord* r = collider.Record();
    if (r == nullptr) return;
    Unplace(*r);
    collider.SetRecord(nullptr);
    SwapRemove(colliders_, *r);
}

// Puts a collider into its object's body or into a collision object of its own.
void PhysicsScene::Place(ColliderRecord& r) {
    Collider& c = *r.collider;
    GameObject& owner = c.GetObject();
    r.placedAsTrigger = c.isTrigger;
    RigidBody* rb = owner.GetComponent<RigidBody>();
    PhysicsObject* body = rb != nullptr ? rb->Record() : nullptr;
    const bool mesh = IsMesh(c);
    if (body != nullptr && !c.isTrigger && !mesh) {
        r.object = body;
        body->colliders.push_back(&r);
        RemoveFromWorld(*body);  // its compound is rebuilt before anything reads it
        body->dirty = true;
        changed_ = true;
        return;
    }
    if (body != nullptr && mesh && !c.isTrigger) {
        Log::Error("MeshCollider on " + Named(owner) +
                   " is left out of its RigidBody: triangle meshes are static only");
    }
    PhysicsObject& o = NewObject(owner, c.isTrigger ? ObjectKind::Trigger : ObjectKind::Static);
    o.onBody = body != nullptr;
    o.colliders.push_back(&r);
    r.object = &o;
}

void PhysicsScene::Unplace(ColliderRecord& r) {
    PhysicsObject* o = r.object;
    r.object = nullptr;
    if (o == nullptr) return;
    if (o->body == nullptr) {
        contacts_.Forget(*o);
        DeleteObject(*o);
        return;
    }
    // The body lets go of this collider's shape now (it may be freed next) and
    // stays out of the world until its shape is rebuilt.
    RemoveFromWorld(*o);
    o->colliders.erase(std::remove(o->colliders.begin(), o->colliders.end(), &r), o->colliders.end());
    o->object->setCollisionShape(&emptyShape_);
    o->compound.reset();
    o->children.clear();
    o->dirty = true;
    changed_ = true;
}

void PhysicsScene::AddBody(RigidBody& body) {
    if (body.Record() != nullptr) return;
    GameObject& owner = body.GetObject();
    std::vector<RigidBody*> bodies;
    owner.GetComponents(bodies);
    for (RigidBody* other : bodies) {
        if (other != &body && other->Record() != nullptr) {
            Log::Error("A second RigidBody on " + Named(owner) + " is ignored");
            return;
        }
    }
    PhysicsObject& o = NewObject(owner, body.isKinematic ? ObjectKind::Kinematic : ObjectKind::Dynamic);
    o.body = &body;
    // A bad mass is reported and clamped at the first rebuild; until then it counts as the minimum.
    const float mass = std::isfinite(body.mass) && body.mass >= RigidBody::kMinMass ? body.mass
                                                                                  : RigidBody::kMinMass;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &emptyShape_);
    auto rigid = std::make_unique<btRigidBody>(info);
    // Game bodies never spin fast enough for the gyroscopic term to show, and
    // it costs a share of every step.
    rigid->setFlags(rigid->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    o.object = std::move(rigid);
    o.object->setUserPointer(&o);
    body.SetRecord(&o);
    writeOrder_.push_back(&o);
    // Place the body now, so velocities and forces set before the first step act on it.
    btTransform pose;
    if (ReadPose(o, pose)) {
        o.object->setWorldTransform(pose);
        o.object->setInterpolationWorldTransform(pose);
    }
    // The object's colliders join the body; its triggers now ride on a body.
    std::vector<Collider*> colliders;
    owner.GetComponents(colliders);
    for (Collider* c : colliders) {
        ColliderRecord* r = c->Record();
        if (r == nullptr || r->object == nullptr) continue;
        if (c->isTrigger) {
            r->object->onBody = true;
            RemoveFromWorld(*r->object);
            r->object->dirty = true;
        } else if (!IsMesh(*c)) {
            Unplace(*r);
            Place(*r);
        }
    }
    o.dirty = true;
    changed_ = true;
}

void PhysicsScene::RemoveBody(RigidBody& body) {
    PhysicsObject* o = body.Record();
    if (o == nullptr) return;
    DropJointsOf(*o);
    contacts_.Forget(*o);
    RemoveFromWorld(*o);
    body.SetRecord(nullptr);
    std::vector<ColliderRecord*> moving = o->colliders;
    GameObject& owner = *o->owner;
    o->colliders.clear();
    o->children.clear();
    o->body = nullptr;
    DeleteObject(*o);
    for (ColliderRecord* r : moving) {
        r->object = nullptr;
        Place(*r);
    }
    std::vector<Collider*> colliders;
    owner.GetComponents(colliders);
    for (Collider* c : colliders) {
        ColliderRecord* r = c->Record();
        if (r == nullptr || r->object == nullptr || r->object->body != nullptr) continue;
        if (r->object->onBody) {
            r->object->onBody = false;
            RemoveFromWorld(*r->object);
            r->object->dirty = true;
        }
    }
    changed_ = true;
}

void PhysicsScene::AddJoint(Joint& joint) {
    if (joint.Record() != nullptr) return;
    auto owned = std::make_unique<JointRecord>();
    owned->joint = &joint;
    owned->index = joints_.size();
    joint.SetRecord(owned.get());
    joints_.push_back(std::move(owned));
    changed_ = true;
}

void PhysicsScene::RemoveJoint(Joint& joint) {
    JointRecord* r = joint.Record();
    if (r == nullptr) return;
    DropJoint(*r);
    joint.SetRecord(nullptr);
    SwapRemove(joints_, *r);
}

// ---------------------------------------------------------------- settings

void PhysicsScene::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_.setGravity(ToBt(gravity));
    for (PhysicsObject* o : writeOrder_) {
        if (o->kind == ObjectKind::Dynamic) o->object->activate(true);
    }
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
    auto ua = static_cast<size_t>(a);
    auto ub = static_cast<size_t>(b);
    if (collide) {
        filter_.matrix[ua] |= LayerBit(b);
        filter_.matrix[ub] |= LayerBit(a);
    } else {
        filter_.matrix[ua] &= ~LayerBit(b);
        filter_.matrix[ub] &= ~LayerBit(a);
    }
    // Pairs already in the broad phase were let in under the old matrix.
    for (auto& o : objects_) {
        if (o->owner->Layer() != a && o->owner->Layer() != b) continue;
        RemoveFromWorld(*o);
        o->dirty = true;
    }
    changed_ = true;
}

bool PhysicsScene::LayersCollide(int a, int b) const {
    return (filter_.matrix[static_cast<size_t>(a)] & LayerBit(b)) != 0;
}

void PhysicsScene::SetSubSteps(int subSteps) { subSteps_ = subSteps; }

// ---------------------------------------------------------------- building

btTransform PhysicsScene::ColliderOffset(const ColliderRecord& r, Vec3 scale) const {
    return btTransform(btQuaternion::getIdentity(), ToBt(r.built.center * scale));
}

void PhysicsScene::RefreshShape(ColliderRecord& r, Vec3 scale) {
    ColliderShape desc = r.collider->Describe();
    if (r.hasShape && SameShape(desc, r.built) && Near(scale, r.builtScale)) return;
    BuildShape(r, desc, scale);
    ++counts_.shapeBuilds;
    r.built = desc;
    r.builtScale = scale;
    r.hasShape = true;
}

void PhysicsScene::Rebuild(PhysicsObject& o) {
    RemoveFromWorld(o);
    o.dirty = false;
    o.layer = o.owner->Layer();
    o.scale = ScaleOf(o.owner->transform.LocalToWorld());
    if (o.body != nullptr) {
        RebuildBody(o);
    } else {
        RebuildStandalone(o);
    }
}

void PhysicsScene::RebuildStandalone(PhysicsObject& o) {
    ColliderRecord& r = *o.colliders.front();
    RefreshShape(r, o.scale);
    if (r.shape == nullptr) return;  // an empty mesh stays out
    btCollisionObject& co = *o.object;
    co.setCollisionShape(r.shape);
    int flags = co.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (o.kind == ObjectKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co.setCollisionFlags(flags);
    co.setFriction(r.collider->friction);
    co.setRestitution(r.collider->bounciness);
    ApplyMotion(o);
    SyncPose(o);
    AddToWorld(o);
}

// Static shapes sleep, so resting bodies skip them and Bullet leaves their
// bounds alone. A trigger on a body and a collider moved lately are awake
// kinematic objects instead: Bullet refreshes their bounds in its own pass at
// every tick, cheaply, where a sleeping one moved by hand is searched against
// the whole broad phase each time.
void PhysicsScene::ApplyMotion(PhysicsObject& o) {
    btCollisionObject& co = *o.object;
    const bool awake = o.moving || (o.kind == ObjectKind::Trigger && o.onBody);
    int flags = co.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |= awake ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    co.setCollisionFlags(flags);
    co.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// A standalone collider left still long enough goes back to sleep; its bounds
// were refreshed in the tick after its last move.
void PhysicsScene::Settle(PhysicsObject& o) {
    if (!o.moving || !o.inWorld || steps_ - o.movedAtStep <= kSettleSteps) return;
    o.moving = false;
    ApplyMotion(o);
}

void PhysicsScene::AddToWorld(PhysicsObject& o) {
    if (o.joinedBefore) ++counts_.reAdds;
    o.joinedBefore = true;
    const int group = static_cast<int>(LayerBit(o.layer));
    if (btRigidBody* rb = btRigidBody::upcast(o.object.get())) {
        world_.addRigidBody(rb, group, -1);
    } else {
        world_.addCollisionObject(o.object.get(), group, -1);
    }
    o.inWorld = true;
}

void PhysicsScene::RebuildBody(PhysicsObject& o) {
    btRigidBody* rb = btRigidBody::upcast(o.object.get());
    auto compound = std::make_unique<btCompoundShape>(false);
    o.children.clear();
    for (ColliderRecord* r : o.colliders) {
        RefreshShape(*r, o.scale);
        if (r->shape == nullptr) continue;
        compound->addChildShape(ColliderOffset(*r, o.scale), r->shape);
        o.children.push_back(r);
    }
    // A lone collider at the origin needs no compound around it (cheaper contacts).
    const bool lone = o.children.size() == 1 && o.children.front()->built.center == Vec3(0.0f);
    if (o.children.empty()) {
        rb->setCollisionShape(&emptyShape_);
        o.compound.reset();
    } else if (lone) {
        rb->setCollisionShape(o.children.front()->shape);
        o.compound.reset();
    } else {
        rb->setCollisionShape(compound.get());
        o.compound = std::move(compound);
    }
    const Collider* first = o.children.empty() ? nullptr : o.children.front()->collider;
    rb->setFriction(first != nullptr ? first->friction : 0.5f);
    rb->setRestitution(first != nullptr ? first->bounciness : 0.0f);
    o.appliedMass = -1.0f;  // forces the mass, flags and gravity to be set again
    ApplyBodySettings(o, lastStep_);
    SyncPose(o);
    AddToWorld(o);
    if (!o.body->useGravity) rb->setGravity(btVector3(0, 0, 0));
    if (o.kind == ObjectKind::Kinematic) rb->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsScene::ApplyBodySettings(PhysicsObject& o, float step) {
    RigidBody& b = *o.body;
    btRigidBody* rb = btRigidBody::upcast(o.object.get());
    if (!std::isfinite(b.mass)) {
        Log::Error("RigidBody on " + Named(*o.owner) + ": mass " + std::to_string(b.mass) +
                   " refused, it keeps its last value");
        b.mass = o.goodMass;
    } else if (b.mass < RigidBody::kMinMass) {
        Log::Error("RigidBody on " + Named(*o.owner) + ": mass " + std::to_string(b.mass) +
                   " refused, it must be at least 0.001 kg; clamped to 0.001");
        b.mass = RigidBody::kMinMass;
    }
    o.goodMass = b.mass;
    for (float* drag : {&b.drag, &b.angularDrag}) {
        if (!(*drag >= 0.0f) || std::isinf(*drag)) {
            Log::Error("RigidBody on " + Named(*o.owner) + ": drag " + std::to_string(*drag) +
                       " refused, it must be 0 or more; set to 0");
            *drag = 0.0f;
        }
    }
    const bool kinematic = b.isKinematic;
    if ((kinematic ? ObjectKind::Kinematic : ObjectKind::Dynamic) != o.kind) {
        // A change of kind changes which pairs the broad phase keeps: re-add.
        o.kind = kinematic ? ObjectKind::Kinematic : ObjectKind::Dynamic;
        if (o.inWorld) {
            RemoveFromWorld(o);
            o.dirty = true;
        }
        o.appliedMass = -1.0f;
    }
    if (b.mass != o.appliedMass || kinematic != o.appliedKinematic ||
        b.freezeRotation != o.appliedFreeze) {
        int flags = rb->getCollisionFlags();
        if (kinematic) {
            rb->setMassProps(0, btVector3(0, 0, 0));
            flags = (rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT;
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (o.children.empty()) {
                // A body without shape turns like a solid ball of 0.5 m radius.
                inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
            } else {
                rb->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
            }
            rb->setMassProps(b.mass, inertia);
            flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
        }
        rb->setCollisionFlags(flags);
        rb->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        if (b.freezeRotation) rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->updateInertiaTensor();
        o.appliedMass = b.mass;
        o.appliedKinematic = kinematic;
        o.appliedFreeze = b.freezeRotation;
        o.appliedGravity = !b.useGravity;  // forces the gravity block below
    }
    if (b.drag != o.appliedDrag || b.angularDrag != o.appliedAngularDrag || step != o.appliedStep) {
        rb->setDamping(DampingFor(b.drag, step), DampingFor(b.angularDrag, step));
        o.appliedDrag = b.drag;
        o.appliedAngularDrag = b.angularDrag;
        o.appliedStep = step;
    }
    if (b.useGravity != o.appliedGravity) {
        int flags = rb->getFlags();
        flags = b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
        rb->setFlags(flags);
        rb->setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        o.appliedGravity = b.useGravity;
    }
}

// ---------------------------------------------------------------- poses

namespace {

// The transform's pose for the simulation; false when it is not finite.
bool PoseOf(const Transform& t, btTransform& pose) {
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (!IsFinite(position) || !IsFinite(rotation) || glm::length(rotation) < 1e-6f) return false;
    pose = btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
    return true;
}

}  // namespace

bool PhysicsScene::ReadPose(PhysicsObject& o, btTransform& pose) {
    if (!PoseOf(o.owner->transform, pose)) {
        if (!o.badPoseLogged) {
            Log::Error("Physics: " + Named(*o.owner) +
                       " has a non-finite position or rotation; it keeps its last valid pose");
            o.badPoseLogged = true;
        }
        return false;
    }
    o.badPoseLogged = false;
    return true;
}

// Hands a moved transform to the simulation (all poses of a rebuild go here too).
void PhysicsScene::SyncPose(PhysicsObject& o) {
    const Mat4& m = o.owner->transform.LocalToWorld();
    if (m == o.syncedMatrix && o.inWorld) return;
    btTransform pose;
    if (!ReadPose(o, pose)) {
        // A dynamic body's transform gets its simulated pose back.
        if (o.kind == ObjectKind::Dynamic && o.inWorld) {
            const btTransform& t = o.object->getWorldTransform();
            o.owner->transform.SetPositionAndRotation(ToVec3(t.getOrigin()), ToQuat(t.getRotation()));
            o.syncedMatrix = o.owner->transform.LocalToWorld();
        }
        return;
    }
    if (!Near(ScaleOf(m), o.scale) && o.inWorld) {
        o.dirty = true;  // shapes are rebuilt at the new scale right after
    }
    o.syncedMatrix = m;
    btCollisionObject& co = *o.object;
    if (o.body == nullptr) {
        co.setWorldTransform(pose * ColliderOffset(*o.colliders.front(), o.scale));
        if (!o.inWorld) return;  // joining the world computes its bounds
        o.movedAtStep = steps_;
        if (!o.moving) {
            o.moving = true;
            ApplyMotion(o);
        }
        return;
    }
    co.setWorldTransform(pose);
    if (o.kind == ObjectKind::Dynamic || !o.inWorld) co.setInterpolationWorldTransform(pose);
    if (o.kind == ObjectKind::Dynamic) co.activate(true);
}

void PhysicsScene::WriteBack() {
    bool sorted = true;
    int previous = 0;
    for (PhysicsObject* o : writeOrder_) {
        o->depth = DepthOf(*o->owner);
        if (o->depth < previous) sorted = false;
        previous = o->depth;
    }
    if (!sorted) {
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const PhysicsObject* a, const PhysicsObject* b) { return a->depth < b->depth; });
    }
    for (PhysicsObject* o : writeOrder_) {
        if (o->kind != ObjectKind::Dynamic || !o->inWorld) continue;
        const bool awake = o->object->isActive();
        if (!awake && !o->wasAwake) continue;  // asleep since its last write
        o->wasAwake = awake;
        const btTransform& t = o->object->getWorldTransform();
        Transform& transform = o->owner->transform;
        transform.SetPositionAndRotation(ToVec3(t.getOrigin()), ToQuat(t.getRotation()));
        o->syncedMatrix = transform.LocalToWorld();
    }
}

// ---------------------------------------------------------------- pending

// What queries see of colliders that joined or changed since the last step.
// Putting them into Bullet's world at query time would make the simulation
// depend on whether and when something looked: objects would join in the
// order of a list that later removals in the frame reshuffle, with
// broad-phase pairs and a kinematic body's starting pose taken at the query.
// Queries see them through stand-ins instead, and only the step builds them.
void PhysicsScene::ViewPending() {
    if (changed_) {
        changed_ = false;
        GatherPending();
    }
    for (size_t i = 0; i < pendingCount_; ++i) PlacePending(*pending_[i]);
}

// The objects the next step rebuilds: those marked for it, and those with a
// collider whose trigger flag changed (the step moves it to its new place).
void PhysicsScene::GatherPending() {
    pendingCount_ = 0;
    for (auto& owned : objects_) {
        PhysicsObject& o = *owned;
        o.viewed = o.dirty;
        for (const ColliderRecord* r : o.colliders) {
            o.viewed = o.viewed || r->collider->isTrigger != r->placedAsTrigger;
        }
        if (!o.viewed) continue;
        for (ColliderRecord* r : o.colliders) AddPending(*r);
    }
}

void PhysicsScene::AddPending(ColliderRecord& r) {
    if (pendingCount_ == pending_.size()) pending_.push_back(std::make_unique<PendingCollider>());
    PendingCollider& p = *pending_[pendingCount_++];
    p.view.owner = &r.collider->GetObject();
    p.view.colliders.assign(1, &r);
    p.placed = false;
}

// Follows the collider's shape and its object's moves since the stand-in was placed.
void PhysicsScene::PlacePending(PendingCollider& p) {
    ColliderRecord& r = *p.view.colliders.front();
    const Collider& c = *r.collider;
    const Transform& t = p.view.owner->transform;
    p.view.layer = p.view.owner->Layer();
    p.view.kind = c.isTrigger ? ObjectKind::Trigger : ObjectKind::Static;
    const ColliderShape desc = c.Describe();
    const Mat4& m = t.LocalToWorld();
    if (p.placed && m == p.matrix && desc == p.built) return;
    const Vec3 scale = ScaleOf(m);
    if (!p.placed || !SameShape(desc, p.built) || !Near(scale, p.builtScale)) {
        // The record's shape when it fits, or one still in the simulation
        // (only its trigger flag changed); never a new one made into the record.
        const bool fits = r.hasShape && SameShape(desc, r.built) && Near(scale, r.builtScale);
        if (fits || r.object->inWorld) {
            p.ownedShape.reset();
            p.shape = r.shape;
        } else {
            p.shape = MakeShape(r, desc, scale, p.ownedShape);
        }
        p.built = desc;
        p.builtScale = scale;
    }
    p.placed = true;
    p.matrix = m;
    btTransform pose;
    p.visible = p.shape != nullptr && PoseOf(t, pose);
    if (!p.visible) return;
    btCollisionObject& co = *p.view.object;
    co.setCollisionShape(p.shape);
    const btTransform offset(btQuaternion::getIdentity(), ToBt(desc.center * scale));
    co.setWorldTransform(pose * offset);
    p.shape->getAabb(co.getWorldTransform(), p.aabbMin, p.aabbMax);
    const btScalar pad = gContactBreakingThreshold;
    p.aabbMin -= btVector3(pad, pad, pad);
    p.aabbMax += btVector3(pad, pad, pad);
}

// The step builds what the stand-ins showed. Room for a busy frame's
// stand-ins is kept; a frame that made a whole level may have needed more.
void PhysicsScene::DropPending() {
    pendingCount_ = 0;
    if (pending_.size() > kKeptPending) pending_.resize(kKeptPending);
    for (auto& p : pending_) p->ownedShape.reset();
}

// ---------------------------------------------------------------- stepping

// A collider whose trigger flag changed since it was placed moves to its new place.
void PhysicsScene::PlaceTriggers() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& r = *colliders_[i];
        if (r.collider->isTrigger == r.placedAsTrigger) continue;
        Unplace(r);
        Place(r);
    }
}

void PhysicsScene::SyncBeforeStep(float step) {
    DropPending();
    PlaceTriggers();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& r = *colliders_[i];
        Collider& c = *r.collider;
        PhysicsObject& o = *r.object;
        if (!r.hasShape || !SameShape(c.Describe(), r.built)) o.dirty = true;
        if (o.body == nullptr || (!o.children.empty() && o.children.front() == &r)) {
            o.object->setFriction(c.friction);
            o.object->setRestitution(c.bounciness);
        }
    }
    for (size_t i = 0; i < objects_.size(); ++i) {
        PhysicsObject& o = *objects_[i];
        o.viewed = false;
        if (o.owner->Layer() != o.layer) o.dirty = true;
        if (o.body != nullptr && !o.dirty) ApplyBodySettings(o, step);  // a rebuild applies them
        if (!o.dirty) SyncPose(o);
        if (o.dirty) Rebuild(o);
        if (o.body == nullptr) Settle(o);
    }
    changed_ = false;
    SyncJoints();
}

void PhysicsScene::Step(float step) {
    lastStep_ = step;
    ++steps_;
    SyncBeforeStep(step);
    world_.StepExactly(step / static_cast<float>(subSteps_), subSteps_);
    WriteBack();
    contacts_.Dispatch();
}

void PhysicsScene::BeforeTick() {
    for (PhysicsObject* o : writeOrder_) {
        if (o->kind != ObjectKind::Dynamic) continue;
        const btRigidBody* rb = btRigidBody::upcast(o->object.get());
        o->tickVelocity = ToVec3(rb->getLinearVelocity());
        o->tickAngularVelocity = ToVec3(rb->getAngularVelocity());
    }
}

void PhysicsScene::AfterTick(float tickSeconds) { contacts_.ScanTick(dispatcher_, tickSeconds); }

btRigidBody* PhysicsScene::BulletBody(const RigidBody& body) {
    return body.Record() != nullptr ? btRigidBody::upcast(body.Record()->object.get()) : nullptr;
}

// ---------------------------------------------------------------- joints

namespace {

// A rotation whose column `column` (0 = X, 2 = Z) is the unit vector `axis`.
btMatrix3x3 BasisWithAxis(Vec3 axis, int column) {
    btVector3 n = ToBt(glm::length(axis) > 1e-6f ? glm::normalize(axis) : kRight);
    btVector3 p;
    btVector3 q;
    btPlaneSpace1(n, p, q);
    btVector3 cols[3];
    if (column == 0) {
        cols[0] = n;
        cols[1] = p;
        cols[2] = n.cross(p);
    } else {
        cols[2] = n;
        cols[0] = p;
        cols[1] = n.cross(p);
    }
    return btMatrix3x3(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(),
                       cols[0].z(), cols[1].z(), cols[2].z());
}

constexpr float kMinSpan = 0.01f;  // [rad] zero spans make the cone solver jitter

float Radians(float degrees) { return degrees * SIMD_RADS_PER_DEG; }

Vec3 LimitsOf(const Joint& j, bool& useLimits) {
    if (const auto* h = dynamic_cast<const HingeJoint*>(&j)) {
        useLimits = h->useLimits;
        return Vec3(h->lowerLimit, h->upperLimit, 0.0f);
    }
    if (const auto* c = dynamic_cast<const ConeTwistJoint*>(&j)) {
        useLimits = true;
        return Vec3(c->swingLimit1, c->swingLimit2, c->twistLimit);
    }
    useLimits = false;
    return Vec3(0.0f);
}

void ApplyLimits(btTypedConstraint& constraint, Vec3 limits, bool useLimits) {
    if (auto* h = dynamic_cast<btHingeConstraint*>(&constraint)) {
        if (useLimits) {
            h->setLimit(Radians(std::clamp(limits.x, -180.0f, 0.0f)), Radians(std::clamp(limits.y, 0.0f, 180.0f)));
        } else {
            h->setLimit(1.0f, -1.0f);  // lower above upper: free
        }
    } else if (auto* c = dynamic_cast<btConeTwistConstraint*>(&constraint)) {
        auto span = [](float d) { return std::max(Radians(std::clamp(d, 0.0f, 180.0f)), kMinSpan); };
        c->setLimit(span(limits.x), span(limits.y), span(limits.z));
    }
}

}  // namespace

void PhysicsScene::SyncJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointRecord& r = *joints_[i];
        Joint& j = *r.joint;
        RigidBody* own = j.GetObject().GetComponent<RigidBody>();
        PhysicsObject* a = own != nullptr ? own->Record() : nullptr;
        RigidBody* other = j.connectedBody.Get();
        PhysicsObject* b = other != nullptr ? other->Record() : nullptr;
        if (r.constraint && (r.a != a || r.b != b)) DropJoint(r);
        if (!r.constraint) {
            BuildJoint(r);
            continue;
        }
        bool useLimits = false;
        Vec3 limits = LimitsOf(j, useLimits);
        if (limits != r.appliedLimits || useLimits != r.appliedUseLimits) {
            ApplyLimits(*r.constraint, limits, useLimits);
            r.appliedLimits = limits;
            r.appliedUseLimits = useLimits;
        }
    }
}

void PhysicsScene::BuildJoint(JointRecord& r) {
    Joint& j = *r.joint;
    RigidBody* own = j.GetObject().GetComponent<RigidBody>();
    PhysicsObject* a = own != nullptr ? own->Record() : nullptr;
    if (a == nullptr || !a->inWorld) return;
    PhysicsObject* b = nullptr;
    if (!j.connectedBody.Id().IsEmpty()) {
        // A connected body that is gone leaves the joint holding nothing.
        RigidBody* other = j.connectedBody.Get();
        b = other != nullptr ? other->Record() : nullptr;
        if (b == nullptr || !b->inWorld || b == a) return;
    }
    btRigidBody& ra = *btRigidBody::upcast(a->object.get());
    btRigidBody* rb = b != nullptr ? btRigidBody::upcast(b->object.get()) : nullptr;
    const bool hinge = dynamic_cast<const HingeJoint*>(&j) != nullptr;
    btTransform frameA(BasisWithAxis(j.axis, hinge ? 2 : 0), ToBt(j.anchor * a->scale));
    btTransform jointInWorld = ra.getWorldTransform() * frameA;
    btTransform frameB = rb != nullptr ? rb->getWorldTransform().inverse() * jointInWorld : jointInWorld;
    if (hinge) {
        r.constraint = rb != nullptr ? std::make_unique<btHingeConstraint>(ra, *rb, frameA, frameB)
                                     : std::make_unique<btHingeConstraint>(ra, frameA);
    } else {
        r.constraint = rb != nullptr ? std::make_unique<btConeTwistConstraint>(ra, *rb, frameA, frameB)
                                     : std::make_unique<btConeTwistConstraint>(ra, frameA);
    }
    bool useLimits = false;
    r.appliedLimits = LimitsOf(j, useLimits);
    r.appliedUseLimits = useLimits;
    ApplyLimits(*r.constraint, r.appliedLimits, useLimits);
    world_.addConstraint(r.constraint.get(), !j.enableCollision);
    r.a = a;
    r.b = b;
    ra.activate(true);
    if (rb != nullptr) rb->activate(true);
}

void PhysicsScene::DropJoint(JointRecord& r) {
    if (r.constraint) world_.removeConstraint(r.constraint.get());
    r.constraint.reset();
    r.a = nullptr;
    r.b = nullptr;
}

void PhysicsScene::DropJointsOf(const PhysicsObject& object) {
    for (auto& j : joints_) {
        if (j->a == &object || j->b == &object) DropJoint(*j);
    }
}

}  // namespace fc
