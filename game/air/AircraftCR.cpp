#include "game/air/AircraftCR.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/air/AircraftController.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

void AircraftCR::AddAircraftForce() {
    if (aircrafts.empty()) return;
    Transform& self = GetTransform();
    size_t k = 0;
    for (int n = 0; n < totalForce; ++n) {
        aircraftPos += 7.0f;
        const Vec3 base = self.Position();
        const Vec3 at{base.x + aircraftPos, base.y, base.z};
        TemplateRef t = aircrafts[k];
        k = (k + 1 >= aircrafts.size()) ? 0 : k + 1;
        if (t == nullptr) continue;  // a missing template leaves a gap in the fleet
        GameObject& craft = GetWorld().Instantiate(*t, at, self.LocalRotation());
        obj = craft;
        craft.SetActive(false);
        craft.transform.SetParent(&self);
        if (AircraftController* c = craft.GetComponent<AircraftController>()) {
            aircraftController.emplace_back(c);
            _aircraftController = c;
        }
    }
}

AircraftController* AircraftCR::GetAttackerAircraft(AircraftType _type) {
    for (int i = 0; i < totalForce && i < static_cast<int>(aircraftController.size()); ++i) {
        AircraftController* c = aircraftController[static_cast<size_t>(i)].Get();
        if (c == nullptr || c->GetObject().ActiveInHierarchy()) continue;
        if (c->type == _type) return c;
    }
    return nullptr;
}

void AircraftCR::Attack() {
    AircraftController* craft = GetAttackerAircraft(AircraftType::F16);
    _aircraftController = craft;
    if (craft == nullptr) return;
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlaySound(SoundType::Warning);
    }
    currentAircraft->weapon = AircraftWeapons::BOMBER;
    if (!PrepareSortie(*craft)) return;
    currentAircraft->Bomb = bombTemplate;
    Launch(*craft);
}

void AircraftCR::DropSoldiers(int soldier) {
    AircraftController* craft = GetAttackerAircraft(AircraftType::Heli);
    _aircraftController = craft;
    if (craft == nullptr) {
        ReportLostSoldiers(soldier, "no idle helicopter");
        return;
    }
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlaySound(SoundType::Warning);
    }
    currentAircraft->weapon = AircraftWeapons::Soldiers;
    currentAircraft->maxSoldier = soldier;
    currentAircraft->soldierTemplate = soldierTemplate;
    if (!PrepareSortie(*craft)) {
        ReportLostSoldiers(soldier, "the helicopter has no target point");
        return;
    }
    Launch(*craft);
}

bool AircraftCR::PrepareSortie(AircraftController& craft) {
    const int i = CurrentWaveIndex();
    if (i < 0 || i >= static_cast<int>(targetPoints.size())) {
        // Checked before the aircraft moves, so a refused launch leaves it parked
        // exactly as it was.
        Log::Error("AircraftCR: no target point for wave index " + std::to_string(i) + " (" +
                   std::to_string(targetPoints.size()) + " target points); sortie cancelled");
        return false;
    }
    if (GameObject* start = startAirbases.Get()) {
        craft.GetTransform().SetPosition(start->transform.Position());
    }
    currentAircraft->CurrentAirbase = startAirbases;
    currentAircraft->NextAirbase = endAirbases;
    currentAircraft->AttackObj = targetPoints[static_cast<size_t>(i)];
    currentAircraft->Speed = aircraftSpeed;
    return true;
}

void AircraftCR::Launch(AircraftController& craft) {
    craft.myData = currentAircraft;
    craft.GetTransform().SetParent(nullptr);
    craft.GetObject().SetActive(true);
    craft.Attack();
}

void AircraftCR::ReportLostSoldiers(int count, const std::string& why) {
    if (count <= 0) return;
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr;
    Handle<WavesManager> wave =
        level != nullptr ? level->currentWaveManager : Handle<WavesManager>();
    if (!wave) return;
    // A drop is asked for from inside the wave's first pass, while the level is
    // still starting that wave: kills counted there would start new passes that
    // ask for the drop again, or hand the cover point over before the level has
    // advanced. Next frame the wave stands on its own.
    CallAfter(0.0f, [wave, count, why] {
        WavesManager* waves = wave.Get();
        if (waves == nullptr || !waves->GetObject().ActiveInHierarchy()) return;
        Log::Line("AircraftCR: " + why + "; " + std::to_string(count) +
                  " soldiers lost to the wave");
        for (int n = 0; n < count; ++n) waves->OnEnemyDead();
    });
}

int AircraftCR::CurrentWaveIndex() {
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr;
    // Without a running level (a bare scene) the first target point is used.
    return level != nullptr ? level->currentWaveIndex : 0;
}

}  // namespace fc
