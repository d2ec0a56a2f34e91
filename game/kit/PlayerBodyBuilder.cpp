#include "game/kit/PlayerBodyBuilder.h"

#include "game/kit/RigMeshes.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/KitPlayerBody.h"

namespace fc {

namespace {

const Vec4 kUniform{0.30f, 0.36f, 0.24f, 1.0f};  // olive fatigues
const Vec4 kSkin{0.80f, 0.62f, 0.48f, 1.0f};
const Vec4 kGear{0.18f, 0.18f, 0.16f, 1.0f};

void DeclareParameters(Animator& a) {
    for (const char* b : {"Run", "Cover", "KS", "Shoot", "Reload"}) a.AddBool(b);
    for (const char* t : {"Jump", "LeftRight", "Victory", "Hit"}) a.AddTrigger(t);
    a.AddInt("MoveState");
    a.AddLayer("Upper Body");
    a.AddLayer("Fall");
    a.AddLayer("Movement");
}

}  // namespace

GameObject& BuildPlayerBody(GameObject& root) {
    World& world = root.GetWorld();
    GameObject& body = world.CreateObject("Body", &root.transform);
    HumanRig rig;
    rig.CreateBones(world, body);
    AddRigMeshes(body, rig, RigColors{kUniform, kGear, kSkin});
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
