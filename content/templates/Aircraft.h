#pragma once
// The aircraft templates of primitives and the air-attack director set-up.
//
//   Jet         AircraftController (F16), AudioSource looping the jet
//               engine (full level within 40 m), a grey body with
//               wings and tail, a spinning Turbine, BombDropPoint below
//   Helicopter  AircraftController (Heli), AudioSource looping the rotor
//               (full level within 25 m), a green body and
//               tail, spinning MainRotor and TailRotor, commandoRope (a
//               pivot whose local y scale is the rope length in metres,
//               starting at 0), hover probe against every layer but the
//               enemies' body parts (10)
//
// Both templates are content: built once, alive for the whole run.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace fc {

class AircraftCR;
class Transform;
class World;

const Template& JetTemplate();
const Template& HelicopterTemplate();

// Where the director and its sortie ends sit, and its tuning.
struct AirAttackOptions {
    Vec3 directorPosition{-60.0f, 40.0f, -120.0f};  // the fleet parks beside it, inactive
    Vec3 startAirbase{-40.0f, 40.0f, -100.0f};      // launch point; its height is the flight height
    Vec3 endAirbase{60.0f, 40.0f, 160.0f};          // end point of every sortie
    int totalForce = 5;                             // aircraft built [Limit: >= 0]
    float aircraftSpeed = 60.0f;                    // [units/s]
};

// The director "AircraftCR" with children StartAirbase and EndAirbase and a
// fleet of jet, helicopter, jet, ... built on its creation (inside a build
// of its own unless one is running, so every field is set first).
// `targetPoints` are the level's attack points, in wave order.
AircraftCR& BuildAirAttack(World& world, const std::vector<Handle<GameObject>>& targetPoints,
                           TemplateRef commandoTemplate, TemplateRef bombTemplate,
                           const AirAttackOptions& options = {}, Transform* parent = nullptr);

}  // namespace fc
