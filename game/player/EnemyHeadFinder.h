#pragma once
// What the scripted players see of the enemy: the head of the nearest live
// soldier and whether a shot from the camera reaches it. Reads the world
// only. Keeps its scratch lists, so a frame does not allocate.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class InputControl;
class KitPlayer;
class KitWeapon;
class Kestrion_AIController;
class Kestrion_DamageManager;
class World;

// What a scripted player plays with this frame, found through the mission's
// registry; `player` and `input` are null outside a mission, `weapon` and
// `camera` may be null.
struct ScriptedPlayerView {
    KitPlayer* player = nullptr;
    InputControl* input = nullptr;
    KitWeapon* weapon = nullptr;
    GameObject* camera = nullptr;
};

class EnemyHeadFinder {
  public:
    // The player, its input, current weapon and aim camera of the current mission.
    static ScriptedPlayerView FindPlayer();
    // The point a shot must reach: the head collider's centre (world).
    static Vec3 HeadPoint(const GameObject& head);
    // The camera the player's shots start from: the current weapon's, else
    // the kit's camera control; nullptr when there is neither.
    static GameObject* AimCamera(const KitPlayer& player);
    // The head of the live soldier nearest to `from`, nullptr when none.
    // A commando still on the rope counts only with `withFalling`.
    // `anyAlive` tells whether any soldier lives at all (on the rope too).
    GameObject* FindNearestHead(World& world, Vec3 from, bool withFalling, bool& anyAlive);
    // Whether a ray from `from` meets `head` first, past the player's own colliders.
    bool InSight(World& world, Vec3 from, const GameObject& head, const KitPlayer& player);

  private:
    GameObject* HeadOf(const Kestrion_AIController& soldier);

    std::vector<Kestrion_DamageManager*> parts_;
    std::vector<RaycastHit> hits_;
};

}  // namespace fc
