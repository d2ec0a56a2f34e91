/*
 * Assembles the complete player in code: a root with physics, navigation, walking and voice, a
 * visible body, and a camera rig carrying the sights and the weapons. BuildPlayer calls the
 * helpers in turn, and they hand results on through fields of KitPlayer: AddCameraRig stores the
 * camera control, and AddWeapons, which it calls, stores the inventory. The last step reads that
 * inventory back to join the two halves, giving the weapons under the camera the muzzle of the
 * rifle on the body.
 */
#include "game/kit/PlayerBuilder.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitCameraRig.h"
#include "game/kit/KitFootsteps.h"
#include "game/kit/KitIronsights.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitPositionalSound.h"
#include "game/kit/KitWalker.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/kit/PlayerBodyBuilder.h"

namespace fc {

namespace {

void AddPhysicsAndNavigation(GameObject& root) {
    RigidBody& body = root.AddComponent<RigidBody>();
    // A kinematic body is not moved by forces or contacts, which leaves the player's position to
    // the movement code.
    body.isKinematic = true;
    body.freezeRotation = true;
    body.mass = 80.0f;
    CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // Half of the 1.8 height, so the capsule's lower end rests at the root's origin and the root's
    // position is the point where the player stands.
    capsule.center = Vec3(0.0f, 0.9f, 0.0f);
    NavAgent& agent = root.AddComponent<NavAgent>();
    // Radius and height repeat the capsule's values; change them together, or paths will be
    // planned for a different size than the one that collides.
    agent.radius = 0.35f;
    agent.height = 1.8f;
    agent.speed = 5.0f;
    agent.updateRotation = false;  // the walker turns the player
}

void AddViewModel(World& world, GameObject& weapon, KitWeapon& kit) {
    // A plain gun shape, longer for the long guns, lower right of the view.
    float length = 0.25f + 0.06f * static_cast<float>(static_cast<int>(kit.weaponType));
    GameObject& model = world.CreateObject("Model", &weapon.transform);
    // Adding half the length keeps the rear end of the barrel 0.35 m ahead for every length, so
    // longer guns grow forward only. For 0.55 m the centre lies at 0.625.
    model.transform.SetLocalPosition({0.22f, -0.2f, 0.35f + length * 0.5f});
    GameObject& barrel = world.CreateObject("Barrel", &model.transform);
    // Only the barrel is scaled, not the model object above it; a scale there would also stretch
    // the offsets of the grip and the muzzle.
    barrel.transform.SetLocalScale({0.06f, 0.08f, length});
    barrel.AddComponent<MeshRenderer>(PrimitiveShape::Cube, Vec4(0.12f, 0.12f, 0.13f, 1.0f));
    GameObject& grip = world.CreateObject("Grip", &model.transform);
    grip.transform.SetLocalPosition({0.0f, -0.08f, -length * 0.3f});
    grip.transform.SetLocalScale({0.05f, 0.12f, 0.06f});
    grip.AddComponent<MeshRenderer>(PrimitiveShape::Cube, Vec4(0.25f, 0.18f, 0.1f, 1.0f));
    kit.model = model;
    GameObject& muzzle = world.CreateObject("Muzzle", &model.transform);
    muzzle.transform.SetLocalPosition({0.0f, 0.0f, length * 0.5f});
    kit.shellEjectPosNormal = muzzle;
    // A starting value only: the weapon points shellEjectPos at another launch point when the
    // camera mode changes.
    kit.shellEjectPos = muzzle;
}

// The launch points besides the muzzle: down the sights, just below the
// centre of the view; in third person, one the weapon moves every frame.
void AddLaunchPoints(World& world, GameObject& weapon, KitWeapon& kit) {
    // Both points hang on the weapon rather than on its model, so they do not depend on the view
    // model, which is shown only in first person.
    GameObject& zoom = world.CreateObject("LaunchPointZoom", &weapon.transform);
    zoom.transform.SetLocalPosition({0.0f, -0.05f, 0.6f});
    kit.shellEjectPosZoom = zoom;
    kit.shellEjectPosThirdPerson = world.CreateObject("LaunchPointThirdPerson", &weapon.transform);
}

void AddWeapons(World& world, GameObject& rig, const PlayerKitOptions& o) {
    GameObject& holder = world.CreateObject("Weapons", &rig.transform);
    KitWeaponInventory& inventory = holder.AddComponent<KitWeaponInventory>();
    AudioSource& change = holder.AddComponent<AudioSource>();
    inventory.audioSources.emplace_back(change);
    inventory.mainSource = change;
    inventory.changeSound = o.changeSound;
    inventory.grenadeSound = o.grenadeSound;
    // The order gets its full size up front, so that a slot's index stays equal to its WeaponType
    // value even when slots before it have no weapon.
    inventory.weaponOrder.resize(kWeaponSlotCount);
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponStats* stats = o.weapons.Find(static_cast<WeaponType>(slot));
        // A type without stats leaves its entry empty, which the inventory treats as a slot
        // without a weapon.
        if (stats == nullptr) continue;
        GameObject& w = world.CreateObject(stats->name, &holder.transform);
        KitWeapon& kit = w.AddComponent<KitWeapon>();
        kit.ApplyStats(*stats);
        kit.fireSource = w.AddComponent<AudioSource>();
        kit.otherSource = w.AddComponent<AudioSource>();
        const AudioClipRef& own = o.fireSoundBySlot[static_cast<size_t>(slot)];
        // A slot's own shot clip wins; a slot without one uses the shared fireSound.
        kit.fireSound = own ? own : o.fireSound;
        kit.readySound = o.readySound;
        kit.pullSound = o.readySound;
        kit.emptySound = o.emptySound;
        kit.reloadSound = o.reloadSound;
        kit.impactSound = o.impactSound;
        kit.shotEffect = o.shotEffect;
        kit.hitEffect = o.hitEffect;
        AddViewModel(world, w, kit);
        AddLaunchPoints(world, w, kit);
        inventory.weaponOrder[static_cast<size_t>(slot)] = w;
    }
    // The search goes up from the rig, so the rig must already be a child of the root and the root
    // must already have its KitPlayer. Otherwise the player is left without an inventory.
    KitPlayer* player = rig.GetComponentInParent<KitPlayer>();
    if (player != nullptr) player->PlayerWeaponsComponent = inventory;
}

void AddCameraRig(World& world, GameObject& root, KitPlayer& player, const PlayerKitOptions& o) {
    GameObject& rig = world.CreateObject("CameraRig", &root.transform);
    rig.AddComponent<KitCameraRig>();
    KitCameraControl& control = rig.AddComponent<KitCameraControl>();
    // The control sits on the rig, a child of the player, and is given the root as the object it
    // belongs to.
    control.playerObj = root;
    rig.AddComponent<Camera>();
    rig.AddComponent<AudioListener>();
    KitIronsights& sights = rig.AddComponent<KitIronsights>();
    AudioSource& sightsSource = rig.AddComponent<AudioSource>();
    sights.source = sightsSource;
    sights.sightsUpSound = o.sightsUpSound;
    sights.sightsDownSound = o.sightsDownSound;
    player.CameraControlComponent = control;
    AddWeapons(world, rig, o);
}

void AddFootsteps(World& world, GameObject& root, const PlayerKitOptions& o) {
    KitFootsteps& steps = root.AddComponent<KitFootsteps>();
    // The steps get a source on their own child at the root's origin, which is ground level for
    // the capsule, apart from the voice source on the root.
    GameObject& feet = world.CreateObject("Footsteps", &root.transform);
    steps.source = feet.AddComponent<AudioSource>();
    steps.stepClips = o.stepClips;
}

}  // namespace

GameObject& BuildPlayer(World& world, const PlayerKitOptions& options) {
    GameObject& root = world.CreateObject("Player");
    root.tag = "Player";
    root.transform.SetPositionAndRotation(options.position, options.rotation);
    // Added before the helpers run, because AddCameraRig writes to it and AddWeapons looks it up
    // through the parents.
    KitPlayer& player = root.AddComponent<KitPlayer>();
    AudioSource& voice = root.AddComponent<AudioSource>();
    player.audioSources.emplace_back(voice);
    player.voiceSource = voice;
    player.deathSound = options.deathSound;
    player.drownSound = options.drownSound;
    AddPhysicsAndNavigation(root);
    KitWalker& walker = root.AddComponent<KitWalker>();
    player.FPSWalkerComponent = walker;
    root.AddComponent<KitPositionalSound>();
    // The body before the camera rig: the camera is placed after the pose each frame.
    GameObject& body = BuildPlayerBody(root);
    AddFootsteps(world, root, options);
    AddCameraRig(world, root, player, options);
    // Possible only now that both the body and the inventory exist. Empty slots are skipped, and
    // if the body has no muzzle every weapon's bodyMuzzle stays unset.
    if (GameObject* muzzle = FindPlayerBodyMuzzle(body)) {
        if (KitWeaponInventory* inventory = player.PlayerWeaponsComponent.Get()) {
            for (const Handle<GameObject>& w : inventory->weaponOrder) {
                if (GameObject* o = w.Get()) {
                    if (KitWeapon* kit = o->GetComponent<KitWeapon>()) kit->bodyMuzzle = *muzzle;
                }
            }
        }
    }
    return root;
}

}  // namespace fc
