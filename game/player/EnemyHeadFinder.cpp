/*
 * Finds what a scripted player needs to aim and shoot: its own parts, the nearest enemy head and
 * whether a ray reaches that head. FindPlayer gathers the parts through the mission's controller,
 * FindNearestHead picks a target, and InSight tests it. Distance and ray both use HeadPoint, so
 * they agree on where a head is. parts_ and hits_ are scratch lists, cleared before each use, and
 * carry no result from one call to the next.
 */
#include "game/player/EnemyHeadFinder.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_DamageManager.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

namespace {

// Either test is enough, so an object tagged as the player counts even outside the player's
// hierarchy.
bool IsOwn(const GameObject& o, const KitPlayer& player) {
    return o.tag == "Player" || o.transform.IsChildOf(player.GetTransform());
}

}  // namespace

ScriptedPlayerView EnemyHeadFinder::FindPlayer() {
    ScriptedPlayerView view;
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return view;
    view.player = gc->fpsPlayer.Get();
    view.input = gc->inputControl.Get();
    // The input may already be filled in here while the player is null, so callers check both.
    if (view.player == nullptr) return view;
    KitWeaponInventory* inventory = view.player->PlayerWeaponsComponent.Get();
    view.weapon = inventory != nullptr ? inventory->CurrentWeapon() : nullptr;
    view.camera = AimCamera(*view.player);
    return view;
}

GameObject* EnemyHeadFinder::AimCamera(const KitPlayer& player) {
    KitWeaponInventory* inventory = player.PlayerWeaponsComponent.Get();
    KitWeapon* weapon = inventory != nullptr ? inventory->CurrentWeapon() : nullptr;
    if (GameObject* cam = weapon != nullptr ? weapon->mainCamTransform.Get() : nullptr) return cam;
    KitCameraControl* control = player.CameraControlComponent.Get();
    return control != nullptr ? &control->GetObject() : nullptr;
}

Vec3 EnemyHeadFinder::HeadPoint(const GameObject& head) {
    const Collider* c = head.GetComponent<Collider>();
    // The collider's centre is in the head's local space; without a collider the object's own
    // origin stands in.
    Vec3 local = c != nullptr ? c->center : Vec3{0.0f};
    return head.transform.TransformPoint(local);
}

// Returns the first part marked as the head, or null when the soldier has none, in which case the
// search passes that soldier over.
GameObject* EnemyHeadFinder::HeadOf(const Kestrion_AIController& soldier) {
    parts_.clear();
    soldier.GetObject().GetComponentsInChildren(parts_);
    for (Kestrion_DamageManager* part : parts_) {
        if (part->bodyPart == BodyParts::Head) return &part->GetObject();
    }
    return nullptr;
}

GameObject* EnemyHeadFinder::FindNearestHead(World& world, Vec3 from, bool withFalling,
                                             bool& anyAlive) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    anyAlive = false;
    // The soldiers' own list, not a search of the whole world: that search
    // was most of a headless frame. It holds every world's soldiers, active
    // or not; only this world's in play count.
    for (const Kestrion_AIController* s : Kestrion_AIController::Registry()) {
        if (&s->GetWorld() != &world || !s->GetObject().ActiveInHierarchy() || s->life.isDead)
            continue;
        // Set before the rope and head checks, so the result can be null while anyAlive is true,
        // as when the only soldier left is still on the rope.
        anyAlive = true;
        bool falling = s->enemyType == Kestrion_AIController::Type::Commando &&
                       (s->commandoState == Kestrion_AIController::CommandoState::Start ||
                        s->commandoState == Kestrion_AIController::CommandoState::Fall);
        if (falling && !withFalling) continue;
        GameObject* head = HeadOf(*s);
        if (head == nullptr) continue;
        float d = glm::length(HeadPoint(*head) - from);
        // Strictly nearer, so of two heads at equal distance the one earlier in the registry
        // stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = head;
        }
    }
    return best;
}

bool EnemyHeadFinder::InSight(World& world, Vec3 from, const GameObject& head,
                              const KitPlayer& player) {
    const PhysicsWorld* physics = PhysicsWorld::Of(world);
    if (physics == nullptr) return false;
    Vec3 to = HeadPoint(head) - from;
    float distance = glm::length(to);
    // Camera and head as good as coincide; dividing by such a length would give no usable
    // direction.
    if (distance < 1e-4f) return true;
    hits_.clear();
    // The ray runs half a unit past the head's centre: a head 10 away is tested over 10.5. The
    // loop below takes the first foreign hit as the nearest, so it depends on hits_ being ordered
    // by distance.
    physics->RaycastAll(from, to / distance, distance + 0.5f, kAllLayers, hits_);
    // The shot skips the player's own colliders and stops at the first other one.
    for (const RaycastHit& hit : hits_) {
        const GameObject* o = hit.gameObject.Get();
        if (o == nullptr || IsOwn(*o, player)) continue;
        // Only the head object itself counts; another body part of the same soldier in front of it
        // blocks the view like a wall.
        return o == &head;
    }
    return false;
}

}  // namespace fc
