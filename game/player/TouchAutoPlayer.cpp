#include "game/player/TouchAutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {

// The aim finger is lifted and put back once it has wandered this far from
// its resting point, as a thumb runs out of room. [window pixels]
constexpr float kAimRoom = 150.0f;

// Yaw (degrees, +X of +Z positive, as the look turns) and pitch (degrees, up
// positive) of a direction.
float YawOf(Vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}
float PitchOf(Vec3 d) {
    float len = glm::length(d);
    return len > 1e-6f ? glm::degrees(std::asin(std::clamp(d.y / len, -1.0f, 1.0f))) : 0.0f;
}
// `a` into (-180, 180].
float Wrap(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

GameObject* FindNamed(GameObject& root, std::string_view name) {
    for (Transform* child : root.transform.Children()) {
        GameObject& o = child->Owner();
        if (o.name == name) return &o;
        if (GameObject* found = FindNamed(o, name)) return found;
    }
    return nullptr;
}

}  // namespace

void TouchAutoPlayer::OnCreate() {
    ui_ = GetWorld().GetSystem<UiSystem>();
    if (ui_ == nullptr) return;
    input_.windowSize = ui_->WindowSize();
    ui_->SetInput(&input_);
}

void TouchAutoPlayer::OnDestroy() {
    if (ui_ != nullptr) ui_->SetInput(windowInput);
}

bool TouchAutoPlayer::ButtonCentre(std::string_view name, Vec2& out) {
    GameController* gc = GameController::Instance();
    UIController* hud = gc != nullptr ? gc->uiController.Get() : nullptr;
    if (hud == nullptr || ui_ == nullptr) return false;
    GameObject* button = FindNamed(hud->GetObject(), name);
    RectTransform* rect = button != nullptr ? button->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr || !rect->HasLayout() || !button->ActiveInHierarchy()) return false;
    out = rect->WindowRect().Center();
    // A finger on a covered button presses what covers it: it keeps off.
    GameObject* hit = ui_->HitTest(out);
    return hit != nullptr && (hit == button || hit->transform.IsChildOf(button->transform));
}

void TouchAutoPlayer::Push(int64_t finger, PointerPhase phase, Vec2 at, Vec2 delta) {
    input_.Push({finger, phase, at, delta});
    ++eventsSent;
}

void TouchAutoPlayer::Tap(std::string_view button) {
    // One tap a frame: a second press of the same finger would end the first.
    Vec2 at;
    if (tappedThisFrame_ || !ButtonCentre(button, at)) return;
    Push(kTapFinger, PointerPhase::Down, at);
    Push(kTapFinger, PointerPhase::Up, at);
    tappedThisFrame_ = true;
}

void TouchAutoPlayer::Aim(const GameObject& camera, Vec3 headPoint) {
    GameController* gc = GameController::Instance();
    UI_Aim* surface = gc != nullptr ? gc->uiAim.Get() : nullptr;
    SmoothMouseLook* look = surface != nullptr ? surface->PlayerAim.Get() : nullptr;
    float timeScale = GetTime().timeScale;
    if (look == nullptr || look->sensitivityAmt <= 0.0f || timeScale <= 0.0f) return;
    if (!aimDown_) {
        RectTransform* rect = surface->GetObject().GetComponent<RectTransform>();
        if (rect == nullptr || !rect->HasLayout()) return;
        aimAt_ = rect->WindowRect().Center();
        if (ui_->HitTest(aimAt_) != &surface->GetObject()) return;
        Push(kAimFinger, PointerPhase::Down, aimAt_);
        aimDown_ = true;
    }
    // The look turns sensitivityAmt x timeScale degrees per 10 pixels.
    Vec3 want = headPoint - camera.transform.Position();
    Vec3 have = camera.transform.Forward();
    float yawError = Wrap(YawOf(want) - YawOf(have));
    float pitchError = PitchOf(want) - PitchOf(have);
    float pixelsPerDegree = 10.0f / (look->sensitivityAmt * timeScale);
    // Window +Y is down: a drag up looks up.
    Vec2 drag = Vec2(yawError, -pitchError) * pixelsPerDegree * aimGain;
    float length = glm::length(drag);
    if (length > maxDragPixels) drag *= maxDragPixels / length;
    if (length < 0.05f) return;
    aimAt_ += drag;
    Push(kAimFinger, PointerPhase::Move, aimAt_, drag);
    if (glm::length(aimAt_ -
                    surface->GetObject().GetComponent<RectTransform>()->WindowRect().Center()) >
        kAimRoom) {
        Push(kAimFinger, PointerPhase::Up, aimAt_);
        aimDown_ = false;
    }
}

void TouchAutoPlayer::HoldFire(bool wanted, InputControl& input, const KitWeapon* weapon) {
    Vec2 at;
    bool reachable = ButtonCentre("FireButton", at);
    if (fireDown_) {
        // A press while crouched only stands the player up; the finger stays
        // on until that is done, so its lift cannot press a second time.
        // After a stand-up it lifts and presses again to shoot.
        bool automatic = weapon != nullptr && weapon->automatic;
        bool crouched = input.IsCrouch();
        if (!crouched && standUpPress_) wanted = false;
        bool keep = crouched || (wanted && automatic && reachable);
        if (keep) return;
        // Semi-automatic guns fire once per press: lift on alternate frames.
        Push(kFireFinger, PointerPhase::Up, at);
        fireDown_ = false;
        standUpPress_ = false;
        return;
    }
    if (!wanted || !reachable) return;
    if (input.IsCrouch()) {
        // The route crouches and stands with the same flag: wait while it is held.
        double now = GetTime().gameTime;
        if (now < nextStandUp_ || input.crouchHold) return;
        nextStandUp_ = now + standUpWait;
        standUpPress_ = true;
    }
    Push(kFireFinger, PointerPhase::Down, at);
    fireDown_ = true;
}

void TouchAutoPlayer::Lean(const InputControl& input, bool inSight) {
    bool settled = input.playerState == PlayerState::Cover && !input.nextPath;
    if (inSight || !settled) {
        unseenTime_ = 0.0f;
        return;
    }
    unseenTime_ += GetTime().frameTime;
    if (unseenTime_ < leanDelay) return;
    unseenTime_ = 0.0f;
    // From the middle, try a side (alternating); from a side, back to the middle.
    if (input.currentCover == Cover::Left) {
        Tap("RightCoverButton");
    } else if (input.currentCover == Cover::Right) {
        Tap("LeftCoverButton");
    } else {
        Tap(leanRight_ ? "RightCoverButton" : "LeftCoverButton");
        leanRight_ = !leanRight_;
    }
}

void TouchAutoPlayer::NextCoverWhenIdle(const InputControl& input, bool anyAlive) {
    bool settled = input.playerState == PlayerState::Cover && !input.nextPath;
    if (anyAlive || !settled) {
        idleTime_ = 0.0f;
        return;
    }
    idleTime_ += GetTime().frameTime;
    if (idleTime_ < idleNextCover) return;
    idleTime_ = 0.0f;
    Tap("NextCoverButton");
}

void TouchAutoPlayer::LiftAll() {
    if (aimDown_) Push(kAimFinger, PointerPhase::Up, aimAt_);
    if (fireDown_) Push(kFireFinger, PointerPhase::Up, aimAt_);
    aimDown_ = fireDown_ = false;
}

void TouchAutoPlayer::OnLateUpdate() {
    // This frame's events were routed at its start: the next frame's begin here.
    input_.BeginFrame();
    tappedThisFrame_ = false;
    if (ui_ == nullptr) return;
    if (windowInput != nullptr) input_.windowSize = windowInput->windowSize;
    const ScriptedPlayerView view = EnemyHeadFinder::FindPlayer();
    KitPlayer* player = view.player;
    InputControl* input = view.input;
    if (player == nullptr || input == nullptr) return;
    KitWeapon* weapon = view.weapon;
    GameObject* cam = view.camera;
    if (cam == nullptr || player->IsDead() || GetTime().timeScale <= 0.0f) {
        LiftAll();
        target = Handle<GameObject>();
        targetVisible = false;
        return;
    }

    Vec3 from = cam->transform.Position();
    bool anyAlive = false;
    // A commando still on the rope is left until it lands.
    GameObject* head = heads_.FindNearestHead(GetWorld(), from, false, anyAlive);
    target = head != nullptr ? Handle<GameObject>(head) : Handle<GameObject>();
    targetVisible = head != nullptr && heads_.InSight(GetWorld(), from, *head, *player);
    if (head != nullptr) Aim(*cam, EnemyHeadFinder::HeadPoint(*head));

    if (weapon != nullptr && weapon->bulletsLeft == 0 && !weapon->IsReloading() &&
        !input->reloadPress) {
        Tap("ReloadButton");
    }
    // The sights toggle; a toggle while crouched does nothing, so it waits.
    if (!input->zoomHold && !input->IsCrouch()) Tap("ZoomButton");
    bool ready = weapon != nullptr && weapon->bulletsLeft > 0 && !weapon->IsReloading();
    bool travelling = input->nextPath && input->playerState != PlayerState::Left &&
                      input->playerState != PlayerState::Right &&
                      input->playerState != PlayerState::Middle;
    HoldFire(targetVisible && ready && !travelling, *input, weapon);
    if (head != nullptr) Lean(*input, targetVisible);
    NextCoverWhenIdle(*input, anyAlive);
}

}  // namespace fc
