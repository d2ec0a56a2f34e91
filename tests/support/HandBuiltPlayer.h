#pragma once
// A route player built by hand rather than by the kit's player builder, for
// tests of the route and the input component: a root named "Player" that the
// mission controller drives (FPSMAIN), with the kit's player, walker, a
// navigation agent and the input component; a "Camera" child with the kit's
// camera control; and a "Body" child whose animator has the parameters and
// four layers the kit's body drives ("MoveState" kept from the walker's crouch
// toggle). With physics the root also has the kit's kinematic rigid body and
// its 0.35 m x 1.8 m capsule.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPlayerBody.h"
#include "game/kit/KitWalker.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc::test {

struct HandBuiltPlayer {
    GameObject* root = nullptr;
    KitPlayer* kit = nullptr;
    KitWalker* walker = nullptr;
    KitCameraControl* camera = nullptr;
    NavAgent* agent = nullptr;
    InputControl* input = nullptr;
    Animator* animator = nullptr;
};

// The player's physical body as the kit builds it on `root`: a rigid body,
// kinematic (until the route lets go of it) and upright, and a capsule of
// radius 0.35 m and height 1.8 m standing on the root's origin.
inline void AddHandBuiltPlayerCapsule(GameObject& root) {
    RigidBody& body = root.AddComponent<RigidBody>();
    body.isKinematic = true;
    body.freezeRotation = true;
    CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = Vec3(0.0f, 0.9f, 0.0f);
}

// The body animator with the parameters and layers the kit's body drives.
inline Animator& AddHandBuiltPlayerBody(World& world, GameObject& root) {
    GameObject& bodyObject = world.CreateObject("Body", &root.transform);
    Animator& animator = bodyObject.AddComponent<Animator>();
    for (const char* b : {"Run", "Cover", "KS"}) animator.AddBool(b);
    for (const char* t : {"Jump", "LeftRight", "Victory"}) animator.AddTrigger(t);
    animator.AddInt("MoveState");
    for (int i = 0; i < 4; ++i) animator.AddLayer("Layer" + std::to_string(i));
    bodyObject.AddComponent<KitPlayerBody>().animator = animator;
    return animator;
}

// The player, made the one `gc` drives; call it inside the scene's build.
inline HandBuiltPlayer AddHandBuiltPlayer(World& world, GameController& gc,
                                          bool withPhysics = false) {
    HandBuiltPlayer p;
    GameObject& root = world.CreateObject("Player");
    p.root = &root;
    gc.FPSMAIN = root;
    if (withPhysics) AddHandBuiltPlayerCapsule(root);
    p.kit = &root.AddComponent<KitPlayer>();
    p.walker = &root.AddComponent<KitWalker>();
    p.kit->FPSWalkerComponent = *p.walker;
    GameObject& cam = world.CreateObject("Camera", &root.transform);
    p.camera = &cam.AddComponent<KitCameraControl>();
    p.kit->CameraControlComponent = *p.camera;
    p.agent = &root.AddComponent<NavAgent>();
    p.input = &root.AddComponent<InputControl>();
    p.animator = &AddHandBuiltPlayerBody(world, root);
    return p;
}

}  // namespace fc::test
