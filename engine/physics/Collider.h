#pragma once
// Base of the collider components: a shape on its object that takes part in
// physics. The collision group is the object's layer (0..31); which layers
// meet is PhysicsWorld's layer matrix.
//
// On an object with a RigidBody the solid colliders of that object move with
// the body. Without one the collider has no velocity: it follows its transform
// when the transform is moved (checked before each physics step). While it
// moves, and for 0.5 s after, it wakes the bodies it touches and pushes them
// out of its way; once still it sleeps like level geometry and no longer wakes
// bodies resting on it. For a pushing motion with velocity give it a
// kinematic RigidBody.
// A trigger reports OnTriggerBegin/End instead of pushing; trigger events need
// a RigidBody (dynamic or kinematic) on at least one of the two objects.
// A trigger on a moving body follows the body's pose of the previous step.
//
// Every collider is a GeometrySource: the navigation builder collects the
// world-space triangles of static ones (not triggers, no RigidBody).
//
// Needs a PhysicsWorld system in the world; without one, enabling logs an
// error line and the collider stays out of physics.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GeometrySource.h"
#include "engine/physics/ColliderShape.h"

namespace fc {

struct ColliderRecord;

// Designer-set fields, read before every physics step:
//   isTrigger   false   reports overlaps, never pushes
//   center      (0,0,0) shape offset in the object's local space [m]
//   friction    0.5     [Limit: >= 0]
//   bounciness  0       share of the speed kept after a bounce [Limit: 0..1]
// A contact uses the product of both sides' friction and of their bounciness;
// a body uses the values of its first solid collider.
class Collider : public Component, public GeometrySource {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};
    float friction = 0.5f;
    float bounciness = 0.0f;

    // The shape as it stands now (fields of the concrete collider).
    virtual ColliderShape Describe() const = 0;

    // GeometrySource: the shape's triangles in world space.
    void AppendWorldTriangles(std::vector<Vec3>& vertices,
                              std::vector<int32_t>& indices) const override;
    // Not a trigger and no RigidBody on the object.
    bool IsStaticGeometry() const override;

    // Engine-internal: the physics world's record while the collider is in it.
    ColliderRecord* Record() const { return record_; }
    void SetRecord(ColliderRecord* record) { record_ = record; }

protected:
    // Triangles of the shape in the object's local space (scale not applied).
    virtual void AppendLocalTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int32_t>& indices) const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    ColliderRecord* record_ = nullptr;
};

}  // namespace fc
