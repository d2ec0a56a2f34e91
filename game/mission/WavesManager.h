#pragma once
// The enemy waves of one cover point. The first wave comes by helicopter,
// later waves walk in from the spawn point one soldier per second, each
// followed by a jet run; when every soldier is dead the level moves on.
//
// A wave may come when at most one soldier of the waves brought so far is
// alive and no wave is being brought in; the pass that finishes bringing in
// a wave checks once more. (Exact equality alone would stall the cover point
// when kills run ahead of a wave that is still arriving.) A manager with no
// soldiers at all hands over one frame after it starts.
//
// Fields set in the scene: enemyTemplate, spwanPoint, wavesEnemy.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace fc {

class Kestrion_WavesPoint;

class WavesManager : public Component {
public:
    std::vector<Handle<Kestrion_WavesPoint>> wavesPoints;  // filled by the positions
    int currentWavesPoint = 0;  // cyclic cursor into wavesPoints
    int remainingEnemies = 0;   // walking soldiers alive, as last counted
    Handle<Kestrion_WavesPoint> _cover;  // the position last handed out
    TemplateRef enemyTemplate = nullptr;
    Handle<GameObject> spwanPoint;       // where walking waves appear
    std::vector<Handle<GameObject>> enemies;  // soldiers made here (not the helicopter's)
    std::vector<int> wavesEnemy;         // soldiers per wave; entry 0 is the helicopter wave
    int totalNumberOfEnemy = 0;
    int currentWave = 0;                 // index of the next wave to bring
    Handle<GameObject> enemy;            // the soldier made last
    int totalKilledEnemy = 0;
    int nextWaveRequiredKill = 1;

    int TotalEnemyInWaves();
    void ShowEnemyWave();
    void OnEnemyDead();
    bool GetNextWavePermission();
    Kestrion_WavesPoint* GetEnemyCoverPoint();
    Kestrion_WavesPoint* EnemyCoverPoint();
    int GetRemainingEnemy();

    // True while a pass is bringing in a walking wave.
    bool IsBringingWave() const { return bringing_; }

protected:
    void OnEnable() override;

private:
    Routine ShowWave();
    bool bringing_ = false;
};

}  // namespace fc
