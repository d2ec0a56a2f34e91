#include "game/kit/KitPlayer.h"

#include "engine/core/World.h"
#include "game/mission/GameController.h"

namespace fc {

void KitPlayer::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->fpsPlayer = this;
}

void KitPlayer::ApplyDamage(float damage, Handle<GameObject> /*attacker*/, bool /*isMeleeAttack*/) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints < 1.0f) Die();
}

void KitPlayer::Die() {
    dead_ = true;
    // Bullet time ends with the player.
    if (GetTime().timeScale == 0.5f) GetWorld().SetTimeScale(1.0f);
    if (GameController* gc = GameController::Instance()) gc->OnMissionFailed();
}

}  // namespace fc
