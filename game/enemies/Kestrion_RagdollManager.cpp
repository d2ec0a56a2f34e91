/*
 * Schedules the object's removal at start, reading both fields only then.
 */
#include "game/enemies/Kestrion_RagdollManager.h"

#include "engine/core/World.h"

namespace fc {

void Kestrion_RagdollManager::OnStart() {
    if (destroy) GetWorld().Destroy(GetObject(), destroyTime);
}

}  // namespace fc
