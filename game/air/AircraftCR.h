#pragma once
// The air-attack director of the gameplay scene. On creation it builds a
// parked fleet from its aircraft templates (inactive children in a row 7,
// 14, 21... units along its x axis); the wave manager asks it for helicopter
// drops (DropSoldiers) and jet bombing runs (Attack). A launch picks an idle
// aircraft of the right kind (idle = inactive), sounds the warning, fills the
// one shared launch record and hands over to the aircraft.
//
// Target point: targetPoints[i], i the current level's currentWaveIndex at
// the moment of the call. With no entry at i the launch does not proceed: one
// error line, the aircraft stays parked (the warning has already sounded).
//
// Soldiers that will never arrive are written off: a helicopter drop that
// cannot fly (no idle helicopter, no target point) and a helicopter that
// finds no ground both report the soldiers they owe as killed in the current
// wave (the wave that asked for them), once, with one line:
//   "AircraftCR: <why>; N soldiers lost to the wave"
//
// Designer-set fields (scene), units and defaults:
//   aircrafts        aircraft templates, used in turn; each carries an AircraftController
//   bombTemplate     the jets' bomb
//   soldierTemplate  the helicopters' soldier
//   startAirbases    launch point of every sortie
//   endAirbases      end point of every sortie
//   totalForce       0, number of aircraft built [Limit: >= 0]
//   aircraftSpeed    0, Speed of every sortie [units/s]
//   targetPoints     attack points, indexed by the level's wave index

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"
#include "engine/core/Template.h"
#include "game/air/AircraftType.h"
#include "game/air/CurrentAirCraft.h"

namespace fc {

class AircraftController;

class AircraftCR : public Component {
  public:
    static AircraftCR* Instance() { return _instance.Get(); }

    std::vector<TemplateRef> aircrafts;
    TemplateRef bombTemplate = nullptr;
    TemplateRef soldierTemplate = nullptr;
    Handle<GameObject> startAirbases;
    Handle<GameObject> endAirbases;
    int totalForce = 0;
    std::vector<Handle<AircraftController>> aircraftController;  // the fleet, filled on creation
    float aircraftSpeed = 0.0f;
    std::vector<Handle<GameObject>> targetPoints;
    std::shared_ptr<CurrentAirCraft> currentAircraft = std::make_shared<CurrentAirCraft>();
    float aircraftPos = 0.0f;  // running offset of the parked aircraft along x
    Handle<GameObject> obj;    // the aircraft built last
    Handle<AircraftController> _aircraftController;  // the aircraft built or chosen last

    void AddAircraftForce();
    AircraftController* GetAttackerAircraft(AircraftType _type);
    // A jet bombing run.
    void Attack();
    // A helicopter brings `soldier` soldiers to the current cover point.
    void DropSoldiers(int soldier);
    // Counts `count` soldiers that will never arrive as killed in the current
    // wave (the kill steps of the wave manager, once per soldier), on the next
    // frame; `why` is the reason the line gives. Nothing for a count of 0 or
    // less, without a current wave, or if that wave is retired by then.
    void ReportLostSoldiers(int count, const std::string& why);

  protected:
    void OnCreate() override { AddAircraftForce(); }

  private:
    bool PrepareSortie(AircraftController& craft);
    void Launch(AircraftController& craft);
    static int CurrentWaveIndex();

    static inline InstanceCache<AircraftCR> _instance;
};

}  // namespace fc
