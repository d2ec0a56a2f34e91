#pragma once
// The player's input component: the flags and axes the kit polls every
// frame, the operations the HUD's buttons call, and the movement along the
// route of cover points (one timed routine, Controller, running the
// PlayerState machine).
//
// Fields set in the scene: agentStoppingDistace, offSets, backwardDistance,
// backwardTime.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

class KitPlayer;
class CoverPoint;
class NavAgent;
class RigidBody;
class Animator;

class InputControl : public Component {
  public:
    // Camera offsets, each a sideways/upward 2-vector in metres.
    struct OffSets {
        Vec2 currentOffSet{0.0f};  // while running and in cover
        Vec2 slideOffSet{0.0f};    // while sliding into a point with isSlideOffset
        Vec2 CoverOffset{0.0f};    // carried, not read
        Vec2 jumpOffset{0.0f};     // carried, not read
    };

    // ---- input fields (the kit polls these) ----
    Handle<KitPlayer> FPSPlayerComponent;
    bool fireHold = false, firePress = false, reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false;
    bool sprintHold = false, zoomHold = false, zoomPress = false, leanLeftHold = false;
    bool leanRightHold = false, useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false, grenadeHold = false;
    bool deadzonePress = false, meleePress = false, flashlightPress = false;
    bool holsterPress = false, dropPress = false, bulletTimePress = false, moveHold = false;
    bool movePress = false, throwHold = false, helpPress = false, menuPress = false;
    bool pausePress = false, selectNextPress = false, selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeapPress[10] = {};  // selectWeap0Press .. selectWeap9Press
    float mouseWheel = 0.0f;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.0f, moveYButton = 0.0f;
    float deadzone = 0.2f;
    Vec2 moveInput{0.0f}, lookInput{0.0f};
    float moveX = 0.0f, moveY = 0.0f, lookX = 0.0f, lookY = 0.0f;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false;
    bool xboxDpadDownHold = false, xboxDpadLeftPress = false, xboxDpadRightPress = false;
    bool xboxDpadUpPress = false, xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;

    // ---- movement fields ----
    PlayerState playerState = PlayerState::Idle;
    Cover currentCover = Cover::None;
    Handle<Animator> animator;
    std::vector<Handle<CoverPoint>> coverPoints;  // the route, filled by the points
    float agentStoppingDistace = 1.0f;            // metres
    int currentPoint = 0;
    Vec3 coverAngel{0.0f};
    Quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isJump = false;
    Handle<NavAgent> agent;
    OffSets offSets;
    Handle<RigidBody> rb;
    bool nextPath = false;  // a move between positions is under way

    // ---- camera pull-back ----
    float initialDistance = 0.0f;   // metres
    float backwardDistance = 2.0f;  // metres
    float backwardTime = 0.5f;      // seconds

    static constexpr const char* runString = "Run";
    static constexpr const char* coverString = "Cover";
    static constexpr const char* jumpString = "Jump";
    static constexpr const char* leftrightString = "LeftRight";
    static constexpr const char* victoryString = "Victory";

    // Movement along the route.
    void StartPath();
    // On to the next cover point (victory past the last one). A request made
    // while a move is in progress (nextPath set, or the routine still on its
    // way to Cover, the first run included) is counted and carried out one
    // frame after that move settles, one request per settle.
    void NextDestination();
    // Next-cover requests waiting for the current move to settle.
    int PendingNextRequests() const { return pendingNext_; }
    void LeftCover();
    void RightCover();
    void MiddleCover();
    void LeftDestination();
    void RightDestination();
    bool GetIsJump() const;
    Vec3 GetPlayerDestination() const;
    void SetAgent(bool isTrue, float Speed);
    void SetParamaterDisable();
    void RunAnimation();
    void CoverAnimation();
    void JumpAnimation();
    void LeftRightAnimation();
    void VictoryAnimation();
    void MyAnimation(bool isTrue);

    // Combat input and camera.
    void SetVolume();
    void Fire(bool isTrue);
    void SelectGrenade(bool isHold);
    void RelodWeapon();
    void ZoomWeapon();
    void ChangeGameType();
    bool IsCrouch();
    void MoveForward(bool isTrue) { forwardHold = isTrue; }
    void Crouch(bool isTrue) { crouchHold = isTrue; }
    void SelectNextWeapon(bool isTrue) { selectNextPress = isTrue; }
    void SelectPreviousWeapon(bool isTrue) { selectPrevPress = isTrue; }
    float AccelerateInput(float input) const;
    void SetCameraOffSet(Vec2 _offSet);
    void SetHeadBobbing(bool isTrue);
    void SetCameraBackward();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    // What a step of the movement routine does next: wait `wait` seconds and
    // run continuation `step`, or (wait < 0) go to the end step.
    struct Next {
        float wait = -1.0f;
        int step = 0;
    };
    Routine Controller();
    void RestartController();
    Next EntryStep();
    Next ContinueStep(int step);
    Next Departure();
    Next LeanMove(const CoverPoint* point, int side, float speed);
    bool MoveInProgress() const;
    void Face(Vec3 target);
    void SetLayer3(float weight);
    void ShowLeanButtons(bool show);
    void PlaySound(int soundType);
    bool AgentNear(float margin) const;
    CoverPoint* CurrentPointObject() const;
    Animator* Anim();

    Routine StandUp();
    Routine Reload();
    Routine IncreaseCameraDistace();

    RoutineHandle controller_;
    RoutineHandle standUp_;
    RoutineHandle reload_;
    RoutineHandle pullBack_;
    bool reportedEmptyRoute_ = false;
    int pendingNext_ = 0;
};

}  // namespace fc
