#pragma once
// A plain physical bullet: launched along its forward axis at
// MuzzleVelocity, removed after LifeTime seconds or as soon as a short probe
// ahead of it touches something on layerMask. It deals no damage.
//
// Designer fields:
//   MuzzleVelocity  m/s, 200
//   LifeTime        seconds, 2 [Limit: >= 0]
//   rig             the bullet's body; its own body when left empty
//   layerMask       what stops the bullet (all layers by default)
// Computed / scratch:
//   initialVelocity  forward axis x MuzzleVelocity, from start
//   ray, hit         the last probe ray and its hit

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class RigidBody;

class Kestrion_EnemyBullet : public Component {
public:
    static constexpr float kProbeLength = 0.5f;  // metres

    struct ProbeRay {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f};
    };

    Vec3 initialVelocity{0.0f};
    float MuzzleVelocity = 200.0f;
    float LifeTime = 2.0f;
    Handle<RigidBody> rig;
    uint32_t layerMask = kAllLayers;
    ProbeRay ray;
    std::optional<RaycastHit> hit;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    bool removed_ = false;
};

}  // namespace fc
