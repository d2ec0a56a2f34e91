#include "game/player/AutoPlayer.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

namespace {

// The point a shot must reach: the head collider's centre.
Vec3 HeadPoint(const GameObject& head) {
    const Collider* c = head.GetComponent<Collider>();
    Vec3 local = c != nullptr ? c->center : Vec3{0.0f};
    return head.transform.TransformPoint(local);
}

bool IsOwn(const GameObject& o, const KitPlayer& player) {
    return o.tag == "Player" || o.transform.IsChildOf(player.GetTransform());
}

}  // namespace

GameObject* AutoPlayer::HeadOf(const Kestrion_AIController& soldier) {
    parts_.clear();
    soldier.GetObject().GetComponentsInChildren(parts_);
    for (Kestrion_DamageManager* part : parts_) {
        if (part->bodyPart == BodyParts::Head) return &part->GetObject();
    }
    return nullptr;
}

GameObject* AutoPlayer::FindNearestHead(Vec3 from) {
    soldiers_.clear();
    GetWorld().FindAll(soldiers_);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Kestrion_AIController* s : soldiers_) {
        if (s->life.isDead) continue;
        // A commando still on the rope is left until it lands, except by the
        // aggressive player, who shoots every soldier as soon as it appears.
        bool falling = s->enemyType == Kestrion_AIController::Type::Commando &&
                       (s->commandoState == Kestrion_AIController::CommandoState::Start ||
                        s->commandoState == Kestrion_AIController::CommandoState::Fall);
        if (falling && !fireOnTheMove) continue;
        GameObject* head = HeadOf(*s);
        if (head == nullptr) continue;
        float d = glm::length(HeadPoint(*head) - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = head;
        }
    }
    return best;
}

bool AutoPlayer::InSight(Vec3 from, const GameObject& head, const KitPlayer& player) {
    const PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (physics == nullptr) return false;
    Vec3 to = HeadPoint(head) - from;
    float distance = glm::length(to);
    if (distance < 1e-4f) return true;
    hits_.clear();
    physics->RaycastAll(from, to / distance, distance + 0.5f, kAllLayers, hits_);
    // The shot skips the player's own colliders and stops at the first other one.
    for (const RaycastHit& hit : hits_) {
        const GameObject* o = hit.gameObject.Get();
        if (o == nullptr || IsOwn(*o, player)) continue;
        return o == &head;
    }
    return false;
}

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
    GameController* gc = GameController::Instance();
    KitPlayer* player = gc != nullptr ? gc->fpsPlayer.Get() : nullptr;
    InputControl* input = gc != nullptr ? gc->inputControl.Get() : nullptr;
    if (player == nullptr || input == nullptr) return;
    KitWeaponInventory* inventory = player->PlayerWeaponsComponent.Get();
    KitWeapon* weapon = inventory != nullptr ? inventory->CurrentWeapon() : nullptr;
    GameObject* cam = weapon != nullptr ? weapon->mainCamTransform.Get() : nullptr;
    if (cam == nullptr) {
        KitCameraControl* control = player->CameraControlComponent.Get();
        cam = control != nullptr ? &control->GetObject() : nullptr;
    }
    if (cam == nullptr || player->IsDead()) {
        Release(*input);
        target = Handle<GameObject>();
        targetVisible = false;
        return;
    }

    Vec3 from = cam->transform.Position();
    GameObject* head = FindNearestHead(from);
    target = head != nullptr ? Handle<GameObject>(head) : Handle<GameObject>();
    targetVisible = false;
    if (head != nullptr) {
        Vec3 to = HeadPoint(*head) - from;
        if (glm::length(to) > 1e-4f) cam->transform.SetRotation(LookRotation(glm::normalize(to)));
        targetVisible = InSight(from, *head, *player);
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
