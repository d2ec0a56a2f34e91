/*
 * Fronts the simulation for the rest of the engine: settings are checked or clamped here, then
 * handed to the scene, which holds them and does the stepping. Queries go straight through with
 * their arguments unchecked, so the scene applies the rules for bad rays and radii. The static
 * raycast is the exception, as it filters the scene's full hit list itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

namespace fc {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

// The probes' scratch is sized up front: a frame that first sees several hits
// along one ray does not allocate.
PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<PhysicsScene>()) { staticHits_.reserve(64); }

// Defaulted here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    // On refusal the previous gravity stays in force.
    if (!IsFinite(gravity)) {
        Log::Error("Physics: non-finite gravity refused");
        return;
    }
    scene_->SetGravity(gravity);
}

Vec3 PhysicsWorld::Gravity() const { return scene_->Gravity(); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                   " refused: layers are 0 to 31");
        return;
    }
    scene_->SetLayerCollision(a, b, collide);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // An invalid layer answers false without an error line, and the short-circuit keeps it from
    // reaching the scene.
    return ValidLayer(a) && ValidLayer(b) && scene_->LayersCollide(a, b);
}

// For example, 0 becomes 1 and 40 becomes 16, so the step is never divided by zero.
void PhysicsWorld::SetSubSteps(int subSteps) { scene_->SetSubSteps(std::clamp(subSteps, 1, kMaxSubSteps)); }

int PhysicsWorld::SubSteps() const { return scene_->SubSteps(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) const {
    return scene_->Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

size_t PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                std::vector<RaycastHit>& out, bool includeTriggers) const {
    return scene_->RaycastAll(origin, direction, maxDistance, layerMask, out, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::RaycastStatic(Vec3 origin, Vec3 direction,
                                                      float maxDistance, uint32_t layerMask,
                                                      const Transform* ignoreRoot) const {
    // RaycastAll appends, so hits left from the previous probe must go first; clearing keeps the
    // capacity.
    staticHits_.clear();
    scene_->RaycastAll(origin, direction, maxDistance, layerMask, staticHits_, false);
    // Hits come nearest first, so the first to pass both filters is the closest. With a crate that
    // has a body at 1 m and a wall at 5 m, the wall is returned.
    for (const RaycastHit& hit : staticHits_) {
        const Collider* c = hit.collider.Get();
        const GameObject* o = hit.gameObject.Get();
        if (c == nullptr || o == nullptr || !c->IsStaticGeometry()) continue;
        if (ignoreRoot != nullptr && o->transform.IsChildOf(*ignoreRoot)) continue;
        return hit;
    }
    return std::nullopt;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                   std::vector<Collider*>& out, bool includeTriggers) const {
    return scene_->OverlapSphere(center, radius, layerMask, out, includeTriggers);
}

const PhysicsCounts& PhysicsWorld::Counts() const { return scene_->Counts(); }
PhysicsLiveCounts PhysicsWorld::LiveCounts() const { return scene_->LiveCounts(); }

void PhysicsWorld::OnPhysicsStep(float step) {
    // Written as a negation so that NaN is turned away along with zero and negative steps; step <=
    // 0 would let NaN through.
    if (!(step > 0.0f)) return;
    scene_->Step(step);
}

}  // namespace fc
