#include "game/air/AircraftBomb.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/kit/KitExplosive.h"

namespace fc {

void AircraftBomb::OnStart() {
    explosion = GetObject().GetComponent<KitExplosive>();
}

void AircraftBomb::OnCollisionBegin(const Collision& collision) {
    KitExplosive* explosive = explosion.Get();
    if (!collision.collider || explosive == nullptr) return;
    // One point more than it has is always enough to set the explosive off.
    explosive->ApplyDamage(explosive->hitPoints + 1.0f);
    GetWorld().Destroy(GetObject(), destroyTime);
}

}  // namespace fc
