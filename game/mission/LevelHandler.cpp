/*
 * Steps through the level's wave managers in list order, retiring the active one before starting
 * the next.
 */
#include "game/mission/LevelHandler.h"

#include "game/mission/WavesManager.h"

namespace fc {

void LevelHandler::OnLevelStart() {
    currentWaveIndex = 0;
    levelTotalWaves = static_cast<int>(wavesManagers.size());
    MoveToNextPoint();
}

void LevelHandler::MoveToNextPoint() {
    for (const Handle<WavesManager>& h : wavesManagers) {
        WavesManager* m = h.Get();
        if (m == nullptr || !m->GetObject().ActiveInHierarchy()) continue;
        // Added before switching the manager off; inactive ones are skipped, so later steps do not
        // add these kills again.
        levelKilledEnemies += m->totalKilledEnemy;
        m->GetObject().SetActive(false);
    }
    // After the last manager the call only retires it, and nothing new starts.
    if (currentWaveIndex >= levelTotalWaves) return;
    // Current before activation, so the manager's positions register with it.
    currentWaveManager = wavesManagers[static_cast<size_t>(currentWaveIndex)];
    if (WavesManager* m = currentWaveManager.Get()) {
        m->GetObject().SetActive(true);
        m->ShowEnemyWave();
    }
    currentWaveIndex += 1;
}

}  // namespace fc
