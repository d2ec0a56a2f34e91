#pragma once
// A scripted player that plays as a finger does: every move is a pointer
// event on the HUD, routed by the interface system like a touch screen's.
// One finger rests on the aim surface and drags the view toward the head of
// the nearest live enemy soldier; other fingers hold the fire button while
// that head is in sight, tap reload on an empty clip, tap zoom to raise the
// sights, tap the lean buttons when settled in cover with nothing in sight,
// and tap next cover when the point has stood empty for a while.
//
// It reads the world (soldiers, the camera's aim, the player's state) and
// writes nothing of the game: it fills its own input state with pointer
// events and hands it to the world's UiSystem for the next frame (taking
// over its input; windowInput is given back when this component goes).
//
// Designer fields:
//   aimGain        share of the aim error dragged away per frame, 0.5
//                  [Limit: (0, 1]]
//   maxDragPixels  longest drag step per frame, window pixels, 60 [Limit: > 0]
//   leanDelay      seconds settled in cover with no head in sight before
//                  leaning out or back, 0.5 [Limit: >= 0]
//   standUpWait    seconds between stand-up presses while crouched, 0.3
//                  [Limit: > 0.2]
//   idleNextCover  seconds settled with no live soldier before a tap of
//                  next cover, 6 [Limit: > 0]

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/platform/InputState.h"
#include "game/player/EnemyHeadFinder.h"

namespace fc {

class InputControl;
class KitPlayer;
class KitWeapon;
class UiSystem;

class TouchAutoPlayer : public Component {
  public:
    float aimGain = 0.5f;
    float maxDragPixels = 60.0f;
    float leanDelay = 0.5f;
    float standUpWait = 0.3f;
    float idleNextCover = 6.0f;
    // The window's input, when there is one (not owned): its size is
    // followed, and the interface reads it again once this player is gone.
    const InputState* windowInput = nullptr;

    // The head aimed at last frame (empty when there was none), and whether
    // it was in sight from the camera.
    Handle<GameObject> target;
    bool targetVisible = false;
    // Pointer events handed on so far (every phase, every finger).
    int64_t eventsSent = 0;

  protected:
    void OnCreate() override;
    // Late: the camera's pose of this frame is placed first (the camera
    // control's late update runs earlier); the events go out next frame.
    void OnLateUpdate() override;
    void OnDestroy() override;

  private:
    // Finger ids: the aim finger, the fire finger, taps.
    static constexpr int64_t kAimFinger = 101;
    static constexpr int64_t kFireFinger = 102;
    static constexpr int64_t kTapFinger = 103;

    // The middle of the HUD's active button `name` in window pixels; false
    // when there is none or something else is on top of it.
    bool ButtonCentre(std::string_view name, Vec2& out);
    void Push(int64_t finger, PointerPhase phase, Vec2 at, Vec2 delta = Vec2(0.0f));
    void Tap(std::string_view button);
    void Aim(const GameObject& camera, Vec3 headPoint);
    void HoldFire(bool wanted, InputControl& input, const KitWeapon* weapon);
    void Lean(const InputControl& input, bool inSight);
    void NextCoverWhenIdle(const InputControl& input, bool anyAlive);
    void LiftAll();

    UiSystem* ui_ = nullptr;
    InputState input_;
    bool aimDown_ = false;
    Vec2 aimAt_{0.0f};  // where the aim finger is, window pixels
    bool fireDown_ = false;
    bool standUpPress_ = false;  // the fire finger went down to stand up
    bool tappedThisFrame_ = false;
    double nextStandUp_ = 0.0;
    float unseenTime_ = 0.0f;
    float idleTime_ = 0.0f;
    bool leanRight_ = true;
    EnemyHeadFinder heads_;
};

}  // namespace fc
