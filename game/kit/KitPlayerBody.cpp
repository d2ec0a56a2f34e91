#include "game/kit/KitPlayerBody.h"

#include "engine/anim/Animator.h"
#include "game/mission/GameController.h"

namespace fc {

void KitPlayerBody::OnStart() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) gc->playerCharacter = this;
    if (!animator) animator = GetObject().GetComponentInChildren<Animator>();
    Animator* a = animator.Get();
    if (a == nullptr) return;
    Handle<GameObject> headBone = a->GetBone(HumanBone::Head);
    if (!headBone) return;
    head = headBone;
    chest = a->GetBone(HumanBone::Chest);
    spine = a->GetBone(HumanBone::Spine);
    if (gc != nullptr) gc->playerHead = headBone;
}

}  // namespace fc
