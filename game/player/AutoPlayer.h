#pragma once
// A scripted player for headless runs: every frame it turns the kit's camera
// to the head of the nearest live enemy soldier, holds fire while that head
// is in sight, reloads an empty clip and, settled in cover, leans out to the
// side and back. It plays only through the player's input operations and
// the camera's pose; the game's rules are untouched.
//
// Two modes. Careful (the default): it holds fire while a move it asked for
// is under way (leaving for the next point, leaning out), leans out only
// when no head is in sight, and leaves a commando alone until it has landed.
// Aggressive (fireOnTheMove): it shoots every soldier as soon as it appears,
// commandos on the rope included, whatever the player is doing (running to
// the next point, sliding in, leaving, leaning out), and keeps moving
// between the positions of its cover point every leanDelay, in sight or
// not. A point's last soldier then often dies before the player has settled
// there. Crouched, a press of fire only stands the player up; that press
// waits while the crouch flag is held (the route crouches into cover and
// stands up to leave with the same flag).
//
// Designer fields:
//   fires          pull the trigger at all (default true; false: a player
//                  who never shoots)
//   aimDownSights  keep the sights up (the narrower spread of aimed
//                  shots), default true
//   fireOnTheMove  the aggressive mode, default false
//   leanDelay      seconds settled in cover (careful: with no head in
//                  sight) before leaning out or back, 0.5 [Limit: >= 0]
//   standUpWait    seconds between stand-up presses while crouched, 0.3
//                  [Limit: > 0.2]

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/player/EnemyHeadFinder.h"

namespace fc {

class InputControl;
class KitPlayer;
class KitWeapon;

class AutoPlayer : public Component {
  public:
    bool fires = true;
    bool aimDownSights = true;
    bool fireOnTheMove = false;
    float leanDelay = 0.5f;
    float standUpWait = 0.3f;

    // The head aimed at last frame (empty when there was none).
    Handle<GameObject> target;
    // Whether that head was in sight from the camera.
    bool targetVisible = false;

  protected:
    // Late: the camera control places the camera in its late update first
    // (late updates run in creation order, and this component is added once
    // the player exists); the pose set here is the one the next frame's shot
    // starts from.
    void OnLateUpdate() override;

  private:
    void Trigger(InputControl& input, KitWeapon* weapon, bool wanted);
    void Release(InputControl& input);
    void Lean(InputControl& input, bool inSight);
    static bool Travelling(const InputControl& input);

    double nextStandUp_ = 0.0;
    float unseenTime_ = 0.0f;
    bool leanRight_ = true;
    EnemyHeadFinder heads_;
};

}  // namespace fc
