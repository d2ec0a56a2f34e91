#pragma once
// The damage receiver on one body-part collider of an enemy soldier. Every
// hit on an enemy (weapon rays, rockets, explosions) arrives here and is
// handed on, with the part it struck, to the soldier's OnHit; the soldier
// scales it (a head hit takes the full health).
//
// Designer fields:
//   bodyPart      which part this collider is (BodyParts::None by default)
// Taken when enabled:
//   myTransform   the receiver's own object
//   aiController  the soldier on this object or its nearest parent that has
//                 one; empty when there is none (every hit is then ignored)

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/enemies/BodyParts.h"

namespace fc {

class Kestrion_AIController;

class Kestrion_DamageManager : public Component {
public:
    BodyParts bodyPart = BodyParts::None;
    Handle<GameObject> myTransform;
    Handle<Kestrion_AIController> aiController;

    // Hands `damage` on to the soldier's OnHit with bodyPart when the soldier
    // still exists. The other arguments describe the source for the caller's
    // sake and are not used here.
    void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Handle<GameObject> attacker,
                     bool isPlayer, bool isExplosion);

protected:
    void OnEnable() override;
};

}  // namespace fc
