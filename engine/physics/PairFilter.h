#pragma once
// Decides which pairs of collision objects the broad phase keeps
// (engine-internal): the layer matrix, no pairs within one scene object, and
// only pairs that can report or push something:
//   solid-solid: at least one dynamic body;
//   with a trigger: at least one side carries a rigid body.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <array>
#include <cstdint>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsObject.h"

namespace fc {

class PairFilter final : public btOverlapFilterCallback {
public:
    PairFilter() { matrix.fill(kAllLayers); }

    // Bit b of matrix[a]: layers a and b collide.
    std::array<uint32_t, kLayerCount> matrix{};

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = ObjectOf(p0);
        const auto* b = ObjectOf(p1);
        if (a == nullptr || b == nullptr) return true;  // query probes
        if (a->owner == b->owner) return false;
        if ((matrix[static_cast<size_t>(a->layer)] & LayerBit(b->layer)) == 0) return false;
        if (a->kind == ObjectKind::Trigger || b->kind == ObjectKind::Trigger) {
            return a->HasBody() || b->HasBody();
        }
        return a->kind == ObjectKind::Dynamic || b->kind == ObjectKind::Dynamic;
    }

private:
    static const PhysicsObject* ObjectOf(const btBroadphaseProxy* p) {
        const auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
        return co == nullptr ? nullptr : static_cast<const PhysicsObject*>(co->getUserPointer());
    }
};

}  // namespace fc
