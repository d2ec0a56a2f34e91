#pragma once
// The kit's visible body: its animator (with "MoveState", 2 while crouched)
// and the head, chest and spine bones, registered with the mission
// controller on start.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class Animator;

class KitPlayerBody : public Component {
public:
    Handle<Animator> animator;  // on this object, found on start if unset
    Handle<GameObject> head;
    Handle<GameObject> chest;
    Handle<GameObject> spine;

protected:
    void OnStart() override;
};

}  // namespace fc
