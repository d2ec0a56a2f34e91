#pragma once
// The launch record the air-attack director fills for every sortie. The
// director owns one and every aircraft it launches shares it, so an aircraft
// still in flight sees the values of the latest launch.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/air/AircraftWeapons.h"

namespace fc {

struct CurrentAirCraft {
    AircraftWeapons weapon = AircraftWeapons::None;  // read by the aircraft once, at launch
    Handle<GameObject> CurrentAirbase;               // where the sortie starts
    Handle<GameObject> NextAirbase;                  // where the sortie ends
    Handle<GameObject> AttackObj;           // the attack point: its position and rotation guide
    float Speed = 0.0f;                     // flight speed [units/s]
    TemplateRef Bomb = nullptr;             // the bomb a jet releases
    int maxSoldier = 0;                     // soldiers a helicopter drops (0 still drops one)
    TemplateRef soldierTemplate = nullptr;  // the soldier a helicopter drops
};

}  // namespace fc
