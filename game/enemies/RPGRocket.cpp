#include "game/enemies/RPGRocket.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Kestrion_DamageManager.h"

namespace fc {

void RPGRocket::OnStart() {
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
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return;
    std::optional<RaycastHit> ahead = physics->Raycast(GetTransform().Position(), forward, Speed * step);
    if (!ahead) return;
    if (GameObject* other = ahead->gameObject.Get(); other != nullptr && !other->transform.IsChildOf(GetTransform())) {
        HitObject(*other);
    }
}

void RPGRocket::OnCollisionBegin(const Collision& collision) {
    if (GameObject* other = collision.gameObject.Get()) HitObject(*other);
}

void RPGRocket::HitObject(GameObject& hitObject) {
    // Several contacts can arrive in one step; the rocket is gone after the first.
    if (spent_) return;
    spent_ = true;
    GameObject* other = &hitObject;
    World& world = GetWorld();
    Vec3 at = GetTransform().Position();
    if (hitEffect != nullptr) world.Destroy(world.Instantiate(*hitEffect, at, IdentityRotation()), kHitEffectLife);
    Log::Line(other->name);
    if (auto* receiver = other->GetComponent<Kestrion_DamageManager>()) {
        receiver->ApplyDamage(damage, EulerAngles(GetTransform().Rotation()), at, GetObject(), true, false);
    }
    world.Destroy(GetObject());
}

}  // namespace fc
