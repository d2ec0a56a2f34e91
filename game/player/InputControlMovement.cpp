// InputControl: movement along the route of cover points (the Controller
// routine and the move operations).
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWalker.h"
#include "game/mission/CoverPoint.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {
enum Side { kLeftSide, kRightSide, kMiddleSide };

KitWalker* Walker(const Handle<KitPlayer>& player) {
    KitPlayer* p = player.Get();
    return p != nullptr ? p->FPSWalkerComponent.Get() : nullptr;
}

Vec3 PositionOf(const Handle<GameObject>& h, Vec3 fallback) {
    GameObject* o = h.Get();
    return o != nullptr ? o->transform.Position() : fallback;
}
}  // namespace

// Null for an index outside the route, which happens after the last point when currentPoint equals
// the route's size, and for a point whose handle is empty.
CoverPoint* InputControl::CurrentPointObject() const {
    if (currentPoint < 0 || currentPoint >= static_cast<int>(coverPoints.size())) return nullptr;
    return coverPoints[static_cast<size_t>(currentPoint)].Get();
}

// ---------------------------------------------------------------- operations

void InputControl::StartPath() {
    agent = GetObject().GetComponent<NavAgent>();
    animator.Reset();
    Anim();
    playerState = PlayerState::Idle;
    RestartController();
    KitPlayer* player = FPSPlayerComponent.Get();
    KitCameraControl* cam = player != nullptr ? player->CameraControlComponent.Get() : nullptr;
    if (cam != nullptr) offSets.currentOffSet = cam->offset;
}

// nextPath alone is not enough: a lean clears it on arrival while playerState stays Aiming for
// another 0.2 to 0.3 s, and a request in that gap must still be counted.
bool InputControl::MoveInProgress() const {
    // The first run (and every settle after nextPath clears) is a move too:
    // the routine is still stepping and has not reached Cover.
    bool settled = playerState == PlayerState::Cover || playerState == PlayerState::Shoot;
    return nextPath || (!settled && controller_.IsRunning());
}

void InputControl::NextDestination() {
    if (MoveInProgress()) {
        // Carried out when this move settles: the level has already moved on
        // (the point's last soldier died while the player was moving), so
        // dropping the request would leave the player a point behind.
        ++pendingNext_;
        return;
    }
    if (zoomHold) zoomHold = false;
    // Read before currentPoint advances, because the jump flag belongs to the position being left.
    isJump = GetIsJump();
    currentPoint += 1;
    // With three points, leaving index 2 makes currentPoint 3 and ends the mission. The routine is
    // not restarted then, so playerState stays as it was.
    if (currentPoint >= static_cast<int>(coverPoints.size())) {
        VictoryAnimation();
        if (GameController* gc = GameController::Instance()) gc->OnMissionComplete();
        return;
    }
    PlaySound(static_cast<int>(SoundType::Next));
    // The routine picks its branch from playerState, so the state is set before the restart.
    // nextPath then stays true until the arrival, and meanwhile the lean operations return at
    // once.
    playerState = PlayerState::Next;
    RestartController();
    ShowLeanButtons(false);
    nextPath = true;
}

void InputControl::LeftCover() {
    if (nextPath) return;
    if (zoomHold) zoomHold = false;
    playerState = PlayerState::Left;
    PlaySound(static_cast<int>(SoundType::Cover));
    RestartController();
    nextPath = true;
}

void InputControl::RightCover() {
    if (nextPath) return;
    if (zoomHold) zoomHold = false;
    playerState = PlayerState::Right;
    PlaySound(static_cast<int>(SoundType::Cover));
    RestartController();
    nextPath = true;
}

void InputControl::MiddleCover() {
    if (nextPath) return;
    if (zoomHold) zoomHold = false;
    playerState = PlayerState::Middle;
    PlaySound(static_cast<int>(SoundType::Cover));
    RestartController();
    nextPath = true;
}

// Moves one position at a time: from Right to Middle, and from Middle to Left if the point offers
// it. From Left or None nothing happens.
void InputControl::LeftDestination() {
    CoverPoint* point = CurrentPointObject();
    if (currentCover == Cover::Middle && point != nullptr && point->leftCover.isAvailable) {
        LeftCover();
    } else if (currentCover == Cover::Right) {
        MiddleCover();
    }
}

void InputControl::RightDestination() {
    CoverPoint* point = CurrentPointObject();
    if (currentCover == Cover::Middle && point != nullptr && point->rightCover.isAvailable) {
        RightCover();
    } else if (currentCover == Cover::Left) {
        MiddleCover();
    }
}

bool InputControl::GetIsJump() const {
    const CoverPoint* point = CurrentPointObject();
    if (point == nullptr) return false;
    switch (currentCover) {
        case Cover::Left:
            return point->leftCover.isJump;
        case Cover::Right:
            return point->rightCover.isJump;
        case Cover::Middle:
            return point->mainCover.isJump;
        case Cover::None:
            return false;
    }
    return false;
}

Vec3 InputControl::GetPlayerDestination() const {
    const CoverPoint* point = CurrentPointObject();
    return point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
}

// Hands the body over between navigation and physics: it is kinematic while the agent drives, so
// forces do not move it as well, and dynamic again once the agent is switched off. Speed counts
// only when switching on.
void InputControl::SetAgent(bool isTrue, float Speed) {
    if (!rb) {
        KitPlayer* player = FPSPlayerComponent.Get();
        if (player != nullptr) rb = player->GetObject().GetComponent<RigidBody>();
    }
    NavAgent* a = agent.Get();
    RigidBody* body = rb.Get();
    if (isTrue) {
        if (a != nullptr) {
            a->SetEnabled(true);
            a->isStopped = false;
            a->speed = Speed;
        }
        if (body != nullptr) body->isKinematic = true;
    } else {
        if (body != nullptr) body->isKinematic = false;
        if (a != nullptr) {
            a->isStopped = true;
            a->SetEnabled(false);
        }
    }
}

// ---------------------------------------------------------------- animation

void InputControl::SetParamaterDisable() {
    if (Animator* a = Anim()) {
        a->SetBool(runString, false);
        a->SetBool(coverString, false);
    }
}

// Does nothing if Run is already set. Otherwise both flags are cleared first, so that Run and
// Cover are not set together; clearing afterwards would undo the new flag.
void InputControl::RunAnimation() {
    Animator* a = Anim();
    if (a == nullptr || a->GetBool(runString)) return;
    SetParamaterDisable();
    a->SetBool(runString, true);
    a->SetBool(victoryString, false);
}

void InputControl::CoverAnimation() {
    Animator* a = Anim();
    if (a == nullptr || a->GetBool(coverString)) return;
    SetParamaterDisable();
    a->SetBool(coverString, true);
}

void InputControl::JumpAnimation() {
    SetParamaterDisable();
    if (Animator* a = Anim()) a->SetTrigger(jumpString);
}

void InputControl::LeftRightAnimation() {
    SetParamaterDisable();
    if (Animator* a = Anim()) a->SetTrigger(leftrightString);
}

void InputControl::VictoryAnimation() {
    SetLayer3(1.0f);
    SetParamaterDisable();
    if (Animator* a = Anim()) a->SetTrigger(victoryString);
}

void InputControl::MyAnimation(bool isTrue) {
    if (Animator* a = animator.Get()) a->SetBool("KS", isTrue);
}

void InputControl::SetLayer3(float weight) {
    if (Animator* a = Anim()) a->SetLayerWeight(3, weight);
}

void InputControl::ShowLeanButtons(bool show) {
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.Get() : nullptr;
    if (ui != nullptr) ui->SetCoverButton(show);
}

void InputControl::PlaySound(int soundType) {
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlaySound(static_cast<SoundType>(soundType));
    }
}

// ---------------------------------------------------------------- the routine

void InputControl::Face(Vec3 target) {
    Vec3 d = target - GetTransform().Position();
    float len = glm::length(d);
    // A target within 0.00001 m gives a zero direction instead of a division by almost nothing. An
    // offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    d = len > 1e-5f ? d / len : Vec3(0.0f);
    coverAngel = d;
    lookRotation = LookRotation(d, kUp);
    if (KitWalker* w = Walker(FPSPlayerComponent)) w->coverRotation = lookRotation;
}

// The margin is added to the agent's own stopping distance: with 0.5 m and a margin of 1, anything
// under 1.5 m is near. A missing or disabled agent is never near, so a state waiting on this does
// not advance.
bool InputControl::AgentNear(float margin) const {
    const NavAgent* a = agent.Get();
    return a != nullptr && a->Enabled() && a->RemainingDistance() < a->stoppingDistance + margin;
}

void InputControl::RestartController() {
    StopRoutine(controller_);
    controller_ = StartRoutine(Controller());
}

// One pass of the state machine. EntryStep acts on playerState, each timed step names its
// continuation, and a negative wait ends the chain. An unsettled state starts a fresh pass a frame
// later, which is how Run and Slide check the distance frame by frame; in Cover and Shoot the
// routine ends until a move operation starts it again.
Routine InputControl::Controller() {
    Next next = EntryStep();
    while (next.wait >= 0.0f) {
        co_await WaitSeconds{next.wait};
        next = ContinueStep(next.step);
    }
    // The end step runs one frame after a step that does not wait.
    co_await NextFrame{};
    // Both branches must come last: RestartController, which NextDestination also calls, stops the
    // very routine that is running this code and stores a new one in controller_.
    if (playerState != PlayerState::Cover && playerState != PlayerState::Shoot) {
        RestartController();
    } else if (pendingNext_ > 0) {
        // Settled for one frame (the HUD and the event log see the arrival),
        // then on to the next point asked for during the move.
        --pendingNext_;
        NextDestination();
    }
}

InputControl::Next InputControl::EntryStep() {
    KitWalker* walker = Walker(FPSPlayerComponent);
    switch (playerState) {
        case PlayerState::Idle: {
            if (CurrentPointObject() == nullptr) {
                // Started before any cover point joined: wait here and try again.
                if (!reportedEmptyRoute_) {
                    // Logged once, because this state is tried again every frame while the point
                    // is missing.
                    Log::Error("The route has no cover point " + std::to_string(currentPoint) +
                               " yet; the player waits");
                    reportedEmptyRoute_ = true;
                }
                return {};
            }
            SetCameraOffSet(offSets.currentOffSet);
            // An arrival by running counts as the middle position, whichever side the player left
            // from. Departure has already used the old value by now.
            currentCover = Cover::Middle;
            SetLayer3(1.0f);
            SetAgent(true, 5.0f);
            RunAnimation();
            if (NavAgent* a = agent.Get()) a->SetDestination(GetPlayerDestination());
            playerState = PlayerState::Run;
            return {};
        }
        case PlayerState::Run: {
            if (const NavAgent* a = agent.Get())
                lookRotation = LookRotation(a->DesiredVelocity(), kUp);
            if (walker != nullptr) {
                walker->coverRotation = lookRotation;
                walker->isWalkingForCover = true;
            }
            if (AgentNear(agentStoppingDistace)) {
                CoverAnimation();
                forwardHold = false;
                playerState = PlayerState::Slide;
                const CoverPoint* point = CurrentPointObject();
                if (point != nullptr && point->isSlideOffset) SetCameraOffSet(offSets.slideOffSet);
            }
            return {};
        }
        case PlayerState::Slide:
            // This margin is wider than the default 1 m that ends Run, so with that default the
            // crouch normally begins on the next pass. The agent keeps moving during the 0.6 s
            // until step 1 switches it off, and crouchHold lasts 1 s in all, until step 2.
            if (AgentNear(2.0f)) {
                crouchHold = true;
                return {0.6f, 1};
            }
            return {};
        case PlayerState::Aiming:
            // Once near, the lean hands the body back to physics. A standing player first gets a
            // 0.1 s tap on crouch, so settling takes 0.3 s, against 0.2 s for one already
            // crouched.
            if (!AgentNear(0.6f)) return {};
            if (walker != nullptr) walker->isWalkingForCover = false;
            forwardHold = false;
            nextPath = false;
            SetAgent(false, 5.0f);
            if (IsCrouch()) {
                SetLayer3(0.5f);
                return {0.2f, 6};
            }
            crouchHold = true;
            return {0.1f, 5};
        case PlayerState::Next:
            // A crouched player gets 0.3 s of crouchHold to stand up before leaving; step 7
            // releases it and goes on to Departure.
            if (IsCrouch()) {
                crouchHold = true;
                return {0.3f, 7};
            }
            return Departure();
        case PlayerState::Left:
            return LeanMove(CurrentPointObject(), kLeftSide, 10.0f);
        case PlayerState::Right:
            return LeanMove(CurrentPointObject(), kRightSide, 20.0f);
        case PlayerState::Middle:
            return LeanMove(CurrentPointObject(), kMiddleSide, 20.0f);
        case PlayerState::Cover:
        case PlayerState::Shoot:
            return {};
    }
    return {};
}

// Starts a move to one of the current point's three positions and leaves the arrival to the Aiming
// state. With no point, or no object behind the position's handle, the destination is where the
// player already stands, so the move still has a target and can settle.
InputControl::Next InputControl::LeanMove(const CoverPoint* point, int side, float speed) {
    const CoverPoint::Cover* target = nullptr;
    if (point != nullptr) {
        target = side == kLeftSide    ? &point->leftCover
                 : side == kRightSide ? &point->rightCover
                                      : &point->mainCover;
    }
    currentCover = side == kLeftSide    ? Cover::Left
                   : side == kRightSide ? Cover::Right
                                        : Cover::Middle;
    ShowLeanButtons(false);
    Vec3 destination = target != nullptr
                           ? PositionOf(target->myTransform, GetTransform().Position())
                           : GetTransform().Position();
    // The left lean faces before pulling the camera back; right and middle after.
    if (side == kLeftSide) {
        Face(destination);
        SetCameraBackward();
    } else {
        SetCameraBackward();
        Face(destination);
    }
    if (KitWalker* walker = Walker(FPSPlayerComponent)) walker->isWalkingForCover = true;
    SetLayer3(1.0f);
    LeftRightAnimation();
    forwardHold = true;
    SetAgent(true, speed);
    if (NavAgent* a = agent.Get()) a->SetDestination(destination);
    playerState = PlayerState::Aiming;
    return {};
}

// Leaves the old point with a jump or directly. NextDestination has already advanced currentPoint,
// while currentCover names the position being left until the Idle state resets it.
InputControl::Next InputControl::Departure() {
    SetCameraBackward();
    if (isJump) {
        const CoverPoint* left =
            currentPoint > 0 && currentPoint - 1 < static_cast<int>(coverPoints.size())
                ? coverPoints[static_cast<size_t>(currentPoint - 1)].Get()
                : nullptr;
        // The jump follows the facing of the position being left, or failing that the facing of
        // its cover point, or failing that kForward.
        Vec3 forward = kForward;
        if (left != nullptr) {
            const Handle<GameObject>* ref = &left->mainCover.myTransform;
            if (currentCover == Cover::Left) ref = &left->leftCover.myTransform;
            if (currentCover == Cover::Right) ref = &left->rightCover.myTransform;
            GameObject* o = ref->Get();
            forward = o != nullptr ? o->transform.Forward() : left->GetTransform().Forward();
        }
        lookRotation = LookRotation(forward, kUp);
        if (KitWalker* walker = Walker(FPSPlayerComponent)) {
            walker->coverRotation = lookRotation;
            walker->isWalkingForCover = true;
        }
        SetLayer3(1.0f);
        JumpAnimation();
        forwardHold = true;
        // The walker's jump clears the cover; released with the jump sound.
        jumpHold = true;
        // jumpHold stays set for 0.3 s until step 8, and step 9 comes 0.6 s later, so the run to
        // the next point begins about 0.9 s from here. playerState stays Next all that time.
        return {0.3f, 8};
    }
    SetLayer3(1.0f);
    forwardHold = true;
    LeftRightAnimation();
    Face(GetPlayerDestination());
    // Idle is the way into a run: the next pass switches the agent on and sends it to the new
    // current point.
    playerState = PlayerState::Idle;
    return {};
}

// Steps 1 to 4 settle a run, 5 and 6 a lean, 7 follows standing up, and 8 and 9 belong to a jump.
// An empty Next ends the pass, after which Controller looks at playerState, so a step that
// finishes a chain has to set the state before it returns.
InputControl::Next InputControl::ContinueStep(int step) {
    switch (step) {
        case 1:
            SetAgent(false, 5.0f);
            SetHeadBobbing(false);
            SetCameraOffSet(offSets.currentOffSet);
            RunAnimation();
            return {0.4f, 2};
        case 2:
            crouchHold = false;
            // Layer 3 fades in stages: from 1 to 0.7 here, to 0.4 after 0.1 s and to 0 after
            // another 0.05 s. Counted from the crouch in Slide, settling takes 0.6 + 0.4 + 0.1 +
            // 0.05 = 1.15 s.
            SetLayer3(0.7f);
            return {0.1f, 3};
        case 3:
            SetLayer3(0.4f);
            return {0.05f, 4};
        case 4:
            SetLayer3(0.0f);
            ShowLeanButtons(true);
            nextPath = false;
            if (KitWalker* walker = Walker(FPSPlayerComponent)) walker->isWalkingForCover = false;
            playerState = PlayerState::Cover;
            return {};
        case 5:
            crouchHold = false;
            SetLayer3(0.5f);
            return {0.2f, 6};
        case 6:
            ShowLeanButtons(true);
            SetLayer3(0.0f);
            RunAnimation();
            playerState = PlayerState::Cover;
            return {};
        case 7:
            crouchHold = false;
            return Departure();
        case 8:
            jumpHold = false;
            PlaySound(static_cast<int>(SoundType::Jump));
            return {0.6f, 9};
        case 9:
            // The player turns to the new point only now, since the jump itself needed the facing
            // of the old position.
            Face(GetPlayerDestination());
            playerState = PlayerState::Idle;
            return {};
        default:
            return {};
    }
}

}  // namespace fc
