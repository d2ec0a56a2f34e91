/*
 * Builds the player's visible body from primitives and lets the caller find its rifle muzzle
 * again. BuildPlayerBody creates the bones first, because the meshes, the rifle and the animator
 * all depend on them, and adds the pose driver and KitPlayerBody last. The muzzle is found later
 * by its object name alone, so builder and search share one constant.
 */
#include "game/kit/PlayerBodyBuilder.h"

#include "game/kit/RigMeshes.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/KitPlayerBody.h"

namespace fc {

namespace {

void DeclareParameters(Animator& a) {
    for (const char* b : {"Run", "Cover", "KS", "Shoot", "Reload"}) a.AddBool(b);
    for (const char* t : {"Jump", "LeftRight", "Victory", "Hit"}) a.AddTrigger(t);
    a.AddInt("MoveState");
    // The order of these calls matters, as layers are addressed by number: "Movement" has to be
    // added third to be layer 3.
    a.AddLayer("Upper Body");
    a.AddLayer("Fall");
    a.AddLayer("Movement");
}

constexpr const char* kMuzzleName = "BodyMuzzle";

// A rifle across the front of the chest, pointing ahead, its muzzle marked.
void AddBodyRifle(World& world, GameObject& body, const HumanRig& rig) {
    GameObject* chest = FindRigBone(body, rig, HumanBone::Chest);
    // Without a chest bone there is neither rifle nor muzzle, and FindPlayerBodyMuzzle then
    // returns nullptr.
    if (chest == nullptr) return;
    const Vec4 metal{0.13f, 0.13f, 0.13f, 1.0f};
    const Vec4 wood{0.34f, 0.24f, 0.14f, 1.0f};
    AddRigPrimitive(*chest, PrimitiveShape::Cube, {0.14f, 0.0f, 0.32f}, {0.07f, 0.1f, 0.5f}, metal);
    AddRigPrimitive(*chest, PrimitiveShape::Cube, {0.14f, 0.0f, 0.64f}, {0.035f, 0.035f, 0.2f},
                    metal);
    AddRigPrimitive(*chest, PrimitiveShape::Cube, {0.14f, -0.1f, 0.38f}, {0.05f, 0.14f, 0.07f},
                    metal);
    AddRigPrimitive(*chest, PrimitiveShape::Cube, {0.14f, -0.03f, 0.04f}, {0.06f, 0.12f, 0.14f},
                    wood);
    GameObject& muzzle = world.CreateObject(kMuzzleName, &chest->transform);
    // The barrel is centred at z 0.64 and is 0.2 long, so it ends at 0.74; the muzzle sits 0.02
    // beyond it.
    muzzle.transform.SetLocalPosition({0.14f, 0.0f, 0.76f});
}

}  // namespace

// Walks the hierarchy depth first with its own stack, starting at the body itself, and stops at
// the first object with the muzzle's name.
GameObject* FindPlayerBodyMuzzle(GameObject& body) {
    std::vector<Transform*> stack{&body.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->Owner().name == kMuzzleName) return &t->Owner();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    return nullptr;
}

GameObject& BuildPlayerBody(GameObject& root) {
    World& world = root.GetWorld();
    GameObject& body = world.CreateObject("Body", &root.transform);
    HumanRig rig;
    rig.CreateBones(world, body);
    AddRigMeshes(body, rig, PlayerFactionColors());
    AddBodyRifle(world, body, rig);
    // The animator comes after the bones so its creation step finds them.
    Animator& animator = body.AddComponent<Animator>();
    animator.rig = rig;
    DeclareParameters(animator);
    body.AddComponent<PoseDriver>();
    KitPlayerBody& kit = body.AddComponent<KitPlayerBody>();
    kit.animator = animator;
    return body;
}

}  // namespace fc
