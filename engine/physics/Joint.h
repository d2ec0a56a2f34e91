#pragma once
// Base of the joint components: ties the RigidBody on this object to
// `connectedBody` (or to a fixed point in the world when that is left empty)
// at `anchor`. The joint takes the two bodies' poses at the moment it is
// built (the first physics step where both are in the simulation) as its rest
// pose. Collisions between the two jointed bodies are off unless
// enableCollision.
//
// A joint whose connected body is removed holds nothing from then on; one
// whose own object has no RigidBody does nothing. Limits are read when the
// joint is built and again whenever they change.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class RigidBody;
struct JointRecord;

// Designer-set fields:
//   connectedBody    empty    the other body; empty ties to the world
//   anchor           (0,0,0)  joint point in this object's local space [m]
//   axis             (1,0,0)  joint axis in this object's local space (hinge: turning axis;
//                             cone twist: twist axis) [Limit: non-zero; zero uses (1,0,0)]
//   enableCollision  false
class Joint : public Component {
public:
    Handle<RigidBody> connectedBody;
    Vec3 anchor{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};
    bool enableCollision = false;

    // True while the joint holds two bodies (or a body and the world) in the simulation.
    bool IsBuilt() const;

    // Engine-internal.
    JointRecord* Record() const { return record_; }
    void SetRecord(JointRecord* record) { record_ = record; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    JointRecord* record_ = nullptr;
};

}  // namespace fc
