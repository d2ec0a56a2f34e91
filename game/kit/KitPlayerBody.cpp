/*
 * Drives the body's animator from what the player really does. On start it gathers the walker,
 * animator and look and registers the body and its head with the mission controller. Each frame it
 * measures horizontal speed from the root's travel, turns it into a move state and passes on the
 * look's pitch and turn rate. Without an animator or a walker the frame update does nothing.
 */
#include "game/kit/KitPlayerBody.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/kit/KitWalker.h"
#include "game/mission/GameController.h"
#include "game/player/SmoothMouseLook.h"

namespace fc {

void KitPlayerBody::OnStart() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) gc->playerCharacter = this;
    if (!walker) walker = GetObject().GetComponentInParent<KitWalker>();
    if (!animator) animator = GetObject().GetComponentInChildren<Animator>();
    if (!look) look = GetTransform().Root().Owner().GetComponentInChildren<SmoothMouseLook>();
    Animator* a = animator.Get();
    if (a == nullptr) return;
    Handle<GameObject> headBone = a->GetBone(HumanBone::Head);
    // Without a head bone, the chest and spine links are left as they were too.
    if (!headBone) return;
    head = headBone;
    chest = a->GetBone(HumanBone::Chest);
    spine = a->GetBone(HumanBone::Spine);
    if (gc != nullptr) gc->playerHead = headBone;
}

int KitPlayerBody::ComputeMoveState(float horizontalSpeed) const {
    const KitWalker* w = walker.Get();
    // Crouching wins over speed, so a crouched player on the move still gives 2.
    if (w != nullptr && w->crouched) return kMoveCrouched;
    return horizontalSpeed > movingSpeed ? kMoveMoving : kMoveIdle;
}

void KitPlayerBody::OnUpdate() {
    Animator* a = animator.Get();
    if (a == nullptr || !walker) return;
    // The speed is measured from the root's travel, whoever moves it (agent or walker).
    Vec3 now = GetTransform().Root().Position();
    float dt = GetTime().frameTime;
    float speed = 0.0f;
    // The first frame has no earlier position and a zero frame time cannot be divided by; both
    // count as standing still. Otherwise 0.1 m in 0.02 s gives 5 m/s.
    if (havePosition_ && dt > 0.0f) {
        Vec3 d = now - lastPosition_;
        d.y = 0.0f;
        speed = glm::length(d) / dt;
    }
    lastPosition_ = now;
    havePosition_ = true;
    a->SetInteger("MoveState", ComputeMoveState(speed));
    PassLook(*a, dt);
}

void KitPlayerBody::PassLook(Animator& a, float dt) {
    const SmoothMouseLook* l = look.Get();
    if (l == nullptr) return;
    if (a.HasParameter("AimPitch")) a.SetFloat("AimPitch", l->inputY);
    // The look keeps its last yaw change when the finger lifts; only a live
    // aim turns.
    if (a.HasParameter("TurnRate"))
        a.SetFloat("TurnRate", l->canMouseLook && dt > 0.0f ? l->horizontalDelta / dt : 0.0f);
}

}  // namespace fc
