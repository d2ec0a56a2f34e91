#pragma once
// Builds the player's visible body under a root object: a humanoid rig of
// primitives (HumanRig bones with meshes), its Animator with every
// parameter and layer the movement uses, a PoseDriver that poses the rig
// from them, and the KitPlayerBody.
//
// Animator: bools "Run", "Cover", "KS", "Shoot", "Reload"; triggers "Jump",
// "LeftRight", "Victory", "Hit"; int "MoveState"; layers 1, 2 and 3 (layer 3
// is the movement blend the route sets).
//
// The chest carries a rifle held across the front with an empty
// "BodyMuzzle" object at its muzzle, where third-person shots are seen to leave.

#include "engine/core/GameObject.h"

namespace fc {

// Adds a "Body" child to `root` and returns it.
GameObject& BuildPlayerBody(GameObject& root);

// The "BodyMuzzle" of a body made by BuildPlayerBody, or nullptr.
GameObject* FindPlayerBodyMuzzle(GameObject& body);

}  // namespace fc
