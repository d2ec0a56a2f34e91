#pragma once
// One ray hit, as PhysicsWorld::Raycast and RaycastAll report it.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fc {

class Collider;
class GameObject;

struct RaycastHit {
    Handle<Collider> collider;      // the collider hit
    Handle<GameObject> gameObject;  // its object (tag, layer and components)
    Vec3 point{0.0f};               // world position of the hit [m]
    Vec3 normal{0.0f};              // unit surface normal at the hit, facing the ray
    float distance = 0.0f;          // from the ray origin to the hit [m]
};

}  // namespace fc
