#pragma once
// The flight controller on every aircraft of the director's fleet. Once the
// director has filled the launch record, placed the aircraft at the launch
// point and activated it, Attack() flies one sortie and parks the aircraft
// again under the director:
//   jet (BOMBER)         level flight at the launch point's height to the
//                        point above the attack point, one bomb, on to the end
//   helicopter (Soldiers) approach, descend toward the attack point until the
//                        probe finds ground within hitDistance, hover, lower
//                        the rope, drop the soldiers one by one, reel in, leave
//
// The hover probe is held only by ground and level geometry: colliders on
// hitMask's layers that carry no rigid body (Collider::IsStaticGeometry). A
// falling bomb, a ragdoll, the player or debris below is looked through.
//
// A helicopter that never finds ground hovers at the attack point for the
// rest of the scene. So that its cover point can still be cleared, once it
// has searched for noGroundLimit seconds the director reports the soldiers it
// owes as lost to the current wave (once per sortie); it goes on hovering.
// If it finds ground after that (the shared record's attack point moved) it
// drops nobody, since its soldiers are already counted, and leaves.
//
// Each soldier dropped writes one line with its height above the ground the
// probe found: "Helicopter dropped Commando00 4.0 m above ground".
//
// Designer-set fields (template), units and defaults:
//   type               None; F16 or Heli, the director chooses by it
//   wing               spinning parts: rotation in degrees per second about
//                      the part's own axes
//   bombDropPoint      where a jet's bomb appears (its local rotation is the bomb's)
//   commandoRope       the rope; its local y scale is its length, soldiers
//                      appear at its position with its rotation
//   waitTime           2 s before the first soldier, between soldiers, after the last
//   scaleLimit         4, the rope's full y scale
//   ropeDropPickSpeed  0.1, change of the rope's y scale per frame (not per second)
//   hitMask            layers the hover probe looks at (only colliders
//                      without a rigid body count as ground)
//   hitDistance        5 units, length of the hover probe
//   noGroundLimit      30 s of descent without ground before the owed
//                      soldiers are reported lost [Limit: > 0]

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "game/air/AircraftType.h"
#include "game/air/AircraftWeapons.h"
#include "game/air/CurrentAirCraft.h"
#include "game/air/HeliState.h"

namespace fc {

class AudioSource;
class Kestrion_AIController;

class AircraftController : public Component {
  public:
    // One spinning part of the aircraft.
    struct Wings {
        std::string name = "wing";         // a label only
        Handle<GameObject> wingTransform;  // rotor, propeller...; may be empty
        Vec3 rotation{0.0f};               // degrees per second about the part's own axes
    };

    // The last hover-probe ray.
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, -1.0f, 0.0f};
    };

    std::shared_ptr<CurrentAirCraft> myData;  // the director's shared record, given at launch
    AircraftType type = AircraftType::None;
    AircraftWeapons aircraftWeapon = AircraftWeapons::None;  // copied from myData at launch
    Handle<AudioSource> audioSource;                         // own, taken on start
    HeliState currentState = HeliState::None;
    std::vector<Wings> wing;
    Handle<GameObject> bombDropPoint;
    Quat landRotation{1.0f, 0.0f, 0.0f, 0.0f};  // heading toward the end point
    Vec3 targetPosition{0.0f};  // above the attack point, at the launch point's height
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};  // heading from launch toward attack point
    float waitTime = 2.0f;                        // [s]
    float currentWaitTime = 0.0f;                 // game time of the next drop event [s]
    int currentSoldier = 0;                       // soldiers dropped in this sortie
    bool isDone = false;                          // all soldiers of this sortie dropped
    Handle<GameObject> enemy;                     // the soldier dropped last
    Handle<Kestrion_AIController> aiController;   // its behaviour
    Handle<GameObject> commandoRope;
    float scaleLimit = 4.0f;
    float ropeDropPickSpeed = 0.1f;
    Ray ray;
    std::optional<RaycastHit> hit;  // the ground the probe found last, if any
    uint32_t hitMask = kAllLayers;
    float hitDistance = 5.0f;
    bool isHit = false;  // the probe found ground: the helicopter holds its position
    float noGroundLimit = 30.0f;

    // Starts the sortie the record describes (the director calls it after activation).
    void Attack();
    void SetTarget();
    bool RayCastHit();
    void WingsRotation();

  protected:
    void OnStart() override;

  private:
    Routine BomberController();
    Routine SoldierController();
    void TakeOff();
    void BomberPass();
    void SoldierPass();
    void HeliFly();
    void HeliAttack();
    void HeliLand();
    void DropOneSoldier();
    void CheckNoGround();
    void LogDrop(const GameObject& soldier) const;
    void ReleaseBomb();
    // Moves by the share t of the way to `goal` (t clamped to [0, 1]).
    void MoveToward(Vec3 goal, float t);
    // Moves toward `goal` at `speed` units per second without overshooting.
    void MoveAtSpeed(Vec3 goal, float speed);
    void TurnToward(Quat goal, float rate);
    void SetRopeLength(float length);
    float RopeLength() const;
    void Park();
    float Now() const;

    float descentStart_ = 0.0f;          // game time the descent began [s]
    bool lostReported_ = false;          // owed soldiers reported lost in this sortie
};

}  // namespace fc
