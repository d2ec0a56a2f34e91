#include "game/player/AutoPlayer.h"

#include "engine/core/World.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

void AutoPlayer::Release(InputControl& input) {
    // Lifting the finger never stands a crouched player up.
    if (input.IsCrouch()) {
        input.fireHold = false;
    } else if (input.fireHold) {
        input.Fire(false);
    }
}

void AutoPlayer::Trigger(InputControl& input, KitWeapon* weapon, bool wanted) {
    if (!wanted) {
        Release(input);
        return;
    }
    if (input.IsCrouch()) {
        // A press while crouched only stands the player up: one press, then
        // wait for the stand-up to finish. The crouch is a toggle on the
        // flag's rising edge, and the route presses it too (crouching into
        // cover, standing to leave): a press while the flag is held would
        // merge with the route's and one of the two would be lost.
        double now = GetTime().gameTime;
        if (now >= nextStandUp_ && !input.crouchHold) {
            input.Fire(true);
            nextStandUp_ = now + standUpWait;
        }
        return;
    }
    // A semi-automatic gun fires once per press: press and lift on alternate frames.
    bool automatic = weapon != nullptr && weapon->automatic;
    if (!automatic && input.fireHold) {
        input.Fire(false);
        return;
    }
    if (!input.fireHold) input.Fire(true);
}

void AutoPlayer::Lean(InputControl& input, bool inSight) {
    bool settled = input.playerState == PlayerState::Cover && !input.nextPath;
    // The careful player stays put while it has a shot; the aggressive one
    // keeps moving and shoots on the way.
    if ((inSight && !fireOnTheMove) || !settled) {
        unseenTime_ = 0.0f;
        return;
    }
    unseenTime_ += GetTime().frameTime;
    if (unseenTime_ < leanDelay) return;
    unseenTime_ = 0.0f;
    // From the middle, try a side (alternating); from a side, back to the middle.
    if (input.currentCover == Cover::Left) {
        input.RightDestination();
    } else if (input.currentCover == Cover::Right) {
        input.LeftDestination();
    } else {
        if (leanRight_) {
            input.RightDestination();
        } else {
            input.LeftDestination();
        }
        leanRight_ = !leanRight_;
    }
}

bool AutoPlayer::Travelling(const InputControl& input) {
    // Leaning out moves the player too, but stays at the same point.
    bool leaning = input.playerState == PlayerState::Left ||
                   input.playerState == PlayerState::Right ||
                   input.playerState == PlayerState::Middle;
    return input.nextPath && !leaning;
}

void AutoPlayer::OnLateUpdate() {
    const ScriptedPlayerView view = EnemyHeadFinder::FindPlayer();
    KitPlayer* player = view.player;
    InputControl* input = view.input;
    if (player == nullptr || input == nullptr) return;
    KitWeapon* weapon = view.weapon;
    GameObject* cam = view.camera;
    if (cam == nullptr || player->IsDead()) {
        Release(*input);
        target = Handle<GameObject>();
        targetVisible = false;
        return;
    }

    Vec3 from = cam->transform.Position();
    // A commando still on the rope is left until it lands, except by the
    // aggressive player, who shoots every soldier as soon as it appears.
    bool anyAlive = false;
    GameObject* head = heads_.FindNearestHead(GetWorld(), from, fireOnTheMove, anyAlive);
    target = head != nullptr ? Handle<GameObject>(head) : Handle<GameObject>();
    targetVisible = false;
    if (head != nullptr) {
        Vec3 to = EnemyHeadFinder::HeadPoint(*head) - from;
        if (glm::length(to) > 1e-4f) cam->transform.SetRotation(LookRotation(glm::normalize(to)));
        targetVisible = heads_.InSight(GetWorld(), from, *head, *player);
    }

    if (weapon != nullptr && weapon->bulletsLeft == 0 && !weapon->IsReloading() &&
        !input->reloadPress) {
        input->RelodWeapon();
    }
    // The sights toggle; a toggle while crouched does nothing, so it waits.
    if (aimDownSights && !input->zoomHold && !input->IsCrouch()) input->ZoomWeapon();
    bool ready = weapon != nullptr && weapon->bulletsLeft > 0 && !weapon->IsReloading();
    bool mayFire = fires && (fireOnTheMove || !Travelling(*input));
    Trigger(*input, weapon, mayFire && targetVisible && ready);
    if (head != nullptr) Lean(*input, targetVisible);
}

}  // namespace fc
