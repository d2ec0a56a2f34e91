/*
 * Builds the enemy soldier and the ragdoll that takes his place on death. The soldier's root gets
 * bones, meshes, hit boxes and a muzzle first, then the animator, agent, audio and AI controller
 * that use them; tuning values are copied into the controller as it is added. The ragdoll is a
 * separate object of five capsules held together by joints, with a timed remover. The Make
 * functions wrap either one with chosen settings, and the two accessors at the end keep one shared
 * default of each.
 */
#include "content/templates/EnemySoldier.h"

#include "game/kit/RigMeshes.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Billboard.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/enemies/Kestrion_RagdollManager.h"

namespace fc {

namespace {

// Soldier and ragdoll both take their colours from here, so the body doesn't change colour at
// death. It is initialised before main runs, so EnemyFactionColors must not rely on globals of
// other source files that need run-time initialisation.
const RigColors kFaction = EnemyFactionColors();
const Vec4 kGunMetal{0.14f, 0.14f, 0.13f, 1.0f};
const Vec3 kMuzzleLocal{0.18f, 1.42f, 0.55f};  // in front of the right shoulder

GameObject& AddMesh(World&, GameObject& parent, PrimitiveShape shape, Vec3 local, Vec3 scale, Vec4 color) {
    return AddRigPrimitive(parent, shape, local, scale, color);
}

// Static-shaped receivers: the soldier is moved by its agent, so the parts
// carry no bodies; rays and blasts find them on their own layer.
void AddBodyPart(World& world, GameObject& root, const char* name, BodyParts part, Vec3 center, Vec3 size) {
    // The layer lets masks pick out or skip the hit boxes; the helicopter's hover probe leaves it
    // out, for example. The part value tells the damage receiver which region was struck.
    GameObject& o = world.CreateObject(name, &root.transform);
    o.SetLayer(kEnemyBodyPartLayer);
    o.transform.SetLocalPosition(center);
    o.AddComponent<BoxCollider>().size = size;
    o.AddComponent<Kestrion_DamageManager>().bodyPart = part;
}

void DeclareAnimator(Animator& a) {
    // The names come from the controller's own constants, so the parameters declared here match
    // the ones it sets. Each must be added before it is given a value, as with _ground below.
    for (const char* b : {Kestrion_AIController::_run, Kestrion_AIController::_shoot,
                          Kestrion_AIController::_reload, Kestrion_AIController::_ground}) {
        a.AddBool(b);
    }
    // A soldier starts out standing; without this he would begin with the ground flag at its
    // initial value.
    a.SetBool(Kestrion_AIController::_ground, true);
    a.AddTrigger(Kestrion_AIController::_hit);
    a.AddFloat(Kestrion_AIController::_type);
    // Layer 0 already exists, so this one gets index 1 and the next index 2. Indices follow the
    // order of the calls: a layer inserted between them would shift the falling pose.
    a.AddLayer("Upper Body");
    a.AddLayer("Fall");  // index 2: the commando's falling pose
}

// Muzzle: child 0 is the tracer (the soldier takes it by index), child 1 the flash.
GameObject& AddMuzzle(World& world, GameObject& root) {
    // The rifle's meshes go under the root and not under this object, which leaves the muzzle's
    // child indices to the tracer and the flash.
    GameObject& muzzle = world.CreateObject("Muzzle", &root.transform);
    muzzle.transform.SetLocalPosition(kMuzzleLocal);
    // The rifle: receiver, barrel and magazine.
    AddMesh(world, root, PrimitiveShape::Cube, kMuzzleLocal - Vec3(0.0f, 0.0f, 0.42f),
            {0.07f, 0.1f, 0.5f}, kGunMetal);
    // The barrel is 0.2 m long and centred 0.1 m behind the muzzle point, so its front end lies
    // exactly on it, at z 0.55.
    AddMesh(world, root, PrimitiveShape::Cube, kMuzzleLocal - Vec3(0.0f, 0.0f, 0.1f),
            {0.035f, 0.035f, 0.2f}, kGunMetal);
    AddMesh(world, root, PrimitiveShape::Cube, kMuzzleLocal - Vec3(0.0f, 0.1f, 0.36f),
            {0.05f, 0.14f, 0.07f}, kGunMetal);
    // Has to be created before the flash to become child 0. Both its points lie on the muzzle's z
    // axis, so turning the muzzle would aim the streak.
    GameObject& tracer = world.CreateObject("Tracer", &muzzle.transform);
    LineRenderer& line = tracer.AddComponent<LineRenderer>();
    line.start = Vec3(0.0f, 0.0f, 0.6f);
    line.end = Vec3(0.0f, 0.0f, 9.0f);
    line.width = 0.03f;
    line.color = {1.0f, 0.85f, 0.45f, 0.85f};
    line.glow = true;
    tracer.SetActive(false);
    // Becomes child 1, which BuildSoldier fetches by index for the controller's muzzleFlash.
    GameObject& flash = world.CreateObject("Flash", &muzzle.transform);
    Billboard& glow = flash.AddComponent<Billboard>();
    glow.size = 0.5f;
    glow.color = {1.0f, 0.62f, 0.2f, 0.85f};
    glow.glow = true;
    // A small white-hot core in front of the orange glow.
    GameObject& core = world.CreateObject("FlashCore", &flash.transform);
    core.transform.SetLocalPosition({0.0f, 0.0f, 0.05f});
    Billboard& hot = core.AddComponent<Billboard>();
    hot.size = 0.22f;
    hot.color = {1.0f, 0.95f, 0.75f, 1.0f};
    hot.glow = true;
    flash.SetActive(false);
    return muzzle;
}

// The hit boxes stack up from the feet: legs 0 to 1.0 m, body 0.98 to 1.58 m, head 1.59 to 1.89 m.
// A level ray at 1.2 m through the middle therefore strikes the body and one at 1.7 m the head.
void BuildSoldier(GameObject& root, TemplateRef ragdoll, const EnemySoldierTuning& t) {
    World& world = root.GetWorld();
    HumanRig rig;
    rig.CreateBones(world, root);
    AddRigMeshes(root, rig, kFaction);
    AddBodyPart(world, root, "HeadPart", BodyParts::Head, {0.0f, 1.74f, 0.0f}, {0.28f, 0.3f, 0.28f});
    AddBodyPart(world, root, "BodyPart", BodyParts::Body, {0.0f, 1.28f, 0.0f}, {0.46f, 0.6f, 0.3f});
    AddBodyPart(world, root, "LegsPart", BodyParts::Legs, {0.0f, 0.5f, 0.0f}, {0.4f, 1.0f, 0.28f});
    GameObject& muzzle = AddMuzzle(world, root);
    // The animator comes after the bones so its creation step finds them.
    Animator& animator = root.AddComponent<Animator>();
    // The rig is a local variable, so the animator needs its own copy, taken once the bones have
    // been created.
    animator.rig = rig;
    DeclareAnimator(animator);
    root.AddComponent<PoseDriver>();
    NavAgent& agent = root.AddComponent<NavAgent>();
    agent.speed = t.runSpeed;
    agent.radius = 0.4f;
    agent.height = 1.8f;
    AudioSource& source = root.AddComponent<AudioSource>();
    source.spatialBlend = 1.0f;
    source.minDistance = 15.0f;  // the soldiers fight from tens of metres: heard, if quieter
    Kestrion_AIController& ai = root.AddComponent<Kestrion_AIController>();
    ai.spawnPoint = muzzle;
    ai.muzzleFlash = muzzle.transform.Child(1).Owner();
    ai.fireRate = t.fireRate;
    ai.bulletRange = t.bulletRange;
    ai.ammoSize = t.ammoSize;
    ai.clipSize = t.clipSize;
    ai.damage = t.damage;
    ai.reloadTime = t.reloadTime;
    // Two masks with similar names: hitLayerMask comes from the tuning field of the same name,
    // while hitMask takes groundMask. Swapping them would still compile if their types match.
    ai.hitLayerMask = t.hitLayerMask;
    ai.hitMask = t.groundMask;
    ai.fireSound = t.fireSound;
    // Both values are set, so the soldier starts at full health whatever the tuning says.
    ai.life.health = t.health;
    ai.life.currentHealth = t.health;
    ai.life.force = t.deathForce;
    ai.life.deadSound = t.deadSound;
    ai.life.ragdoll = ragdoll;
}

// The capsule mesh is 2 units tall and 1 wide, hence half the height and twice the radius. A leg
// with radius 0.08 and height 0.9 gets the scale 0.16, 0.45, 0.16 and matches its collider.
RigidBody& AddRagdollBody(World& world, GameObject& root, const char* name, Vec3 at, float radius,
                          float height, float mass, Vec4 color) {
    GameObject& o = world.CreateObject(name, &root.transform);
    o.SetLayer(kEnemyRagdollLayer);
    o.transform.SetLocalPosition(at);
    CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    RigidBody& body = o.AddComponent<RigidBody>();
    body.mass = mass;
    body.drag = 0.1f;
    body.angularDrag = 0.5f;
    AddMesh(world, o, PrimitiveShape::Capsule, Vec3(0.0f),
            {radius * 2.0f, height * 0.5f, radius * 2.0f}, color);
    return body;
}

// The anchor is in the child's local space. Equal swing limits give a round cone, and the y axis,
// along the capsule's length, is the one it twists about.
void Join(GameObject& child, RigidBody& parent, Vec3 anchor, float swing) {
    ConeTwistJoint& joint = child.AddComponent<ConeTwistJoint>();
    joint.connectedBody = parent;
    joint.anchor = anchor;
    joint.axis = Vec3(0.0f, 1.0f, 0.0f);
    joint.swingLimit1 = swing;
    joint.swingLimit2 = swing;
    joint.twistLimit = 15.0f;
}

void BuildRagdoll(GameObject& root, float lifeSeconds) {
    World& world = root.GetWorld();
    const RigColors& c = kFaction;
    RigidBody& pelvis =
        AddRagdollBody(world, root, "Pelvis", {0.0f, 1.0f, 0.0f}, 0.17f, 0.4f, 10.0f, c.uniform);
    RigidBody& chest =
        AddRagdollBody(world, root, "Chest", {0.0f, 1.38f, 0.0f}, 0.2f, 0.5f, 12.0f, c.gear);
    RigidBody& head =
        AddRagdollBody(world, root, "Head", {0.0f, 1.74f, 0.0f}, 0.13f, 0.26f, 4.0f, c.skin);
    // The headgear is a mesh under the head's object, so it follows the head without a body or
    // joint of its own.
    AddMesh(world, head.GetObject(), PrimitiveShape::Cylinder, {0.0f, 0.1f, 0.0f},
            {0.25f, 0.05f, 0.25f}, c.headgear);
    RigidBody& legL =
        AddRagdollBody(world, root, "LegL", {-0.1f, 0.5f, 0.0f}, 0.08f, 0.9f, 6.0f, c.uniform);
    RigidBody& legR =
        AddRagdollBody(world, root, "LegR", {0.1f, 0.5f, 0.0f}, 0.08f, 0.9f, 6.0f, c.uniform);
    // The pieces are siblings under the root, so only these joints hold them together. The anchors
    // fall where neighbours meet: the chest at 1.38 - 0.2 = 1.18 m, near the pelvis top at 1.2 m,
    // and each leg at 0.5 + 0.45 = 0.95 m, its upper end.
    Join(chest.GetObject(), pelvis, {0.0f, -0.2f, 0.0f}, 30.0f);
    Join(head.GetObject(), chest, {0.0f, -0.15f, 0.0f}, 40.0f);
    Join(legL.GetObject(), pelvis, {0.0f, 0.45f, 0.0f}, 60.0f);
    Join(legR.GetObject(), pelvis, {0.0f, 0.45f, 0.0f}, 60.0f);
    Kestrion_RagdollManager& remover = root.AddComponent<Kestrion_RagdollManager>();
    remover.destroy = true;
    remover.destroyTime = lifeSeconds;
}

}  // namespace

Template MakeEnemyRagdollTemplate(float lifeSeconds) {
    return Template("EnemyRagdoll", [lifeSeconds](GameObject& root) { BuildRagdoll(root, lifeSeconds); });
}

// The lambda captures the tuning by value, so the caller's struct may go away before a soldier is
// built, and later changes to it have no effect.
Template MakeEnemySoldierTemplate(TemplateRef ragdoll, const EnemySoldierTuning& tuning) {
    return Template("EnemySoldier", [ragdoll, tuning](GameObject& root) { BuildSoldier(root, ragdoll, tuning); });
}

const Template& EnemyRagdollTemplate() {
    static const Template ragdoll = MakeEnemyRagdollTemplate();
    return ragdoll;
}

const Template& EnemySoldierTemplate() {
    // The tuning is loaded once, on the first call, so edits to the file show only after a
    // restart. Fetching the ragdoll as an argument completes that static first, and statics are
    // destroyed in reverse order, so it outlives the soldier template that refers to it.
    static const Template soldier = MakeEnemySoldierTemplate(
        &EnemyRagdollTemplate(), LoadEnemySoldierTuningOrDefaults(std::string(FC_CONTENT_DIR) + "/data/enemy_soldier.json"));
    return soldier;
}

}  // namespace fc
