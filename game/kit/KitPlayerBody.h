#pragma once
// The kit's visible body: its animator and the head, chest and spine bones,
// registered with the mission controller on start. Every frame it keeps the
// animator's "MoveState" up to date: 2 while the walker is crouched,
// otherwise 1 while the player moves and 0 when it stands still.
//
// It also hands the look to an animator that asks for it: the float
// "AimPitch" (the look's inputY, degrees, positive up) and "TurnRate" (the
// look's horizontalDelta per second while the finger aims, else 0), each
// only when the animator has that parameter.
//
// Designer fields:
//   animator       on this object or below, found on start if unset
//   walker         the player's walker, found above this object if unset
//   movingSpeed    horizontal speed above which the player counts as moving,
//                  metres/second, 0.2 [Limit: >= 0]

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class Animator;
class KitWalker;
class SmoothMouseLook;

class KitPlayerBody : public Component {
public:
    static constexpr int kMoveIdle = 0;
    static constexpr int kMoveMoving = 1;
    static constexpr int kMoveCrouched = 2;

    Handle<Animator> animator;
    Handle<KitWalker> walker;
    Handle<GameObject> head;
    Handle<GameObject> chest;
    Handle<GameObject> spine;
    Handle<SmoothMouseLook> look;  // the player's look, found on start if unset
    float movingSpeed = 0.2f;

    // The "MoveState" the body gives for the current walker and speed.
    int ComputeMoveState(float horizontalSpeed) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void PassLook(Animator& a, float dt);
    Vec3 lastPosition_{0.0f};
    bool havePosition_ = false;
};

}  // namespace fc
