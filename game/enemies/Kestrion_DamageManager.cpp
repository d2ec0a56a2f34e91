#include "game/enemies/Kestrion_DamageManager.h"

#include "game/enemies/Kestrion_AIController.h"

namespace fc {

void Kestrion_DamageManager::OnEnable() {
    myTransform = GetObject();
    // The soldier may sit on this collider's object or on any parent of it.
    aiController = GetObject().GetComponentInParent<Kestrion_AIController>();
}

void Kestrion_DamageManager::ApplyDamage(float damage, Vec3 /*attackDir*/, Vec3 /*attackerPos*/,
                                         Handle<GameObject> /*attacker*/, bool /*isPlayer*/,
                                         bool /*isExplosion*/) {
    // Part scaling belongs to the soldier; the receiver only says which part was hit.
    if (Kestrion_AIController* soldier = aiController.Get()) soldier->OnHit(damage, bodyPart);
}

}  // namespace fc
