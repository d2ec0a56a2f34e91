#pragma once
// The player's rocket: flies along its forward axis on its rigid body,
// speeding up to SpeedMax, and on its first collision shows its impact
// effect, damages the object it struck when that object is an enemy body
// part, and is removed. Removed Lifetime seconds after it starts anyway.
// Every physics step a ray over the step's flight ahead of it counts as a
// collision too, so a fast rocket cannot pass through a thin collider.
// The rocket passes through its owner (the one who fired it): neither a
// contact with the owner's colliders nor the ray ahead touching them counts.
//
// Designer fields:
//   Lifetime   seconds until removal, 5 [Limit: >= 0]
//   Speed      current speed, m/s, 80
//   SpeedMax   speed limit of the acceleration, m/s, 80
//   SpeedMult  acceleration, m/s^2, 1
//   damage     handed to the receiver it hits, 100
//   hitEffect  impact effect, spawned at the rocket and removed after 3 s (optional)
//   owner      the object that fired it; its colliders and those below it are
//              never hit (empty: the rocket hits everything)

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class RPGRocket : public Component {
  public:
    static constexpr float kHitEffectLife = 3.0f;  // seconds

    int Lifetime = 5;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;
    float damage = 100.0f;
    TemplateRef hitEffect = nullptr;
    Handle<GameObject> owner;

    void OnCollisionBegin(const Collision& collision) override;

  protected:
    void OnStart() override;
    void OnPhysicsStep() override;

  private:
    // The first object the ray over this step's flight reaches that the rocket may hit.
    GameObject* FirstHitAhead(Vec3 forward, float length);
    // Its own colliders and its owner's are passed through.
    bool PassesThrough(const GameObject& other) const;
    void HitObject(GameObject& other);

    bool spent_ = false;  // the first collision has been handled
    std::vector<RaycastHit> ahead_;
};

}  // namespace fc
