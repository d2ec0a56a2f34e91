#include "game/enemies/RPGRocket.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Kestrion_DamageManager.h"

namespace fc {

void RPGRocket::OnStart() {
    ahead_.reserve(8);  // the flight's rays then cast without allocating
    GetWorld().Destroy(GetObject(), static_cast<float>(Lifetime));
}

void RPGRocket::OnPhysicsStep() {
    RigidBody* body = GetObject().GetComponent<RigidBody>();
    if (body == nullptr || spent_) return;
    float step = GetTime().fixedStep;
    if (Speed < SpeedMax) Speed += SpeedMult * step;
    Vec3 forward = GetTransform().Forward();
    body->SetVelocity(forward * Speed);
    // At 80 m/s the rocket crosses a head in a fraction of a step, and the
    // simulation has no swept contacts: a ray over this step's flight stands in.
    if (GameObject* other = FirstHitAhead(forward, Speed * step)) HitObject(*other);
}

GameObject* RPGRocket::FirstHitAhead(Vec3 forward, float length) {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return nullptr;
    ahead_.clear();
    physics->RaycastAll(GetTransform().Position(), forward, length, kAllLayers, ahead_);
    for (const RaycastHit& hit : ahead_) {  // nearest first
        GameObject* other = hit.gameObject.Get();
        if (other != nullptr && !PassesThrough(*other)) return other;
    }
    return nullptr;
}

bool RPGRocket::PassesThrough(const GameObject& other) const {
    if (other.transform.IsChildOf(GetTransform())) return true;
    const GameObject* firer = owner.Get();
    return firer != nullptr && other.transform.IsChildOf(firer->transform);
}

void RPGRocket::OnCollisionBegin(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (other != nullptr && !PassesThrough(*other)) HitObject(*other);
}

void RPGRocket::HitObject(GameObject& hitObject) {
    // Several contacts can arrive in one step; the rocket is gone after the first.
    if (spent_) return;
    spent_ = true;
    GameObject* other = &hitObject;
    World& world = GetWorld();
    Vec3 at = GetTransform().Position();
    if (hitEffect != nullptr)
        world.Destroy(world.Instantiate(*hitEffect, at, IdentityRotation()), kHitEffectLife);
    Log::Line(other->name);
    if (auto* receiver = other->GetComponent<Kestrion_DamageManager>()) {
        receiver->ApplyDamage(damage, EulerAngles(GetTransform().Rotation()), at, GetObject(), true,
                              false);
    }
    world.Destroy(GetObject());
}

}  // namespace fc
