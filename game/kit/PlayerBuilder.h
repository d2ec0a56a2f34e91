#pragma once
// Builds the kit's whole player for a scene:
//
//   Player (tag "Player"): KitPlayer, RigidBody (kinematic, rotation frozen),
//       CapsuleCollider (0.35 m x 1.8 m), NavAgent, KitWalker, KitFootsteps,
//       KitPositionalSound, AudioSource (voice)
//     Body: the rig of primitives with its Animator, PoseDriver and KitPlayerBody
//     Footsteps: AudioSource
//     CameraRig: KitCameraRig, KitCameraControl, Camera, AudioListener,
//         KitIronsights, AudioSource (sights)
//       Weapons: KitWeaponInventory, AudioSource (weapon change)
//         one object per weapon of the table, at its slot of the weapon order:
//         KitWeapon, two AudioSources (shot, other), a view model with its
//         muzzle, and the zoomed and third-person launch points
//
// The caller adds InputControl to the root (in the same build) and sets the
// mission controller's FPSMAIN and mainCamera.

#include "engine/core/GameObject.h"
#include "game/kit/PlayerKitOptions.h"

namespace fc {

class World;

GameObject& BuildPlayer(World& world, const PlayerKitOptions& options = {});

}  // namespace fc
