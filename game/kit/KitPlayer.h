#pragma once
// The kit's player: health, damage and death, and the links to its camera
// control, walker and weapons.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class KitCameraControl;
class KitWalker;
class KitWeaponInventory;

class KitPlayer : public Component {
public:
    bool restarting = false;  // input is ignored while set
    Handle<KitCameraControl> CameraControlComponent;
    Handle<KitWalker> FPSWalkerComponent;
    Handle<KitWeaponInventory> PlayerWeaponsComponent;
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;

    // Lowers hitPoints by `damage`; the death handler runs once, when they first fall below 1.
    void ApplyDamage(float damage, Handle<GameObject> attacker, bool isMeleeAttack);
    bool IsDead() const { return dead_; }

protected:
    void OnCreate() override;

private:
    void Die();
    bool dead_ = false;
};

}  // namespace fc
