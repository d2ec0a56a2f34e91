#pragma once
// One mission's level: the player's start, the route of cover points
// beneath it and one wave manager per cover point, in route order. Inactive
// in the scene until the mission controller activates it.
//
// Fields set in the scene: playerStartPos, wavesManagers.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace fc {

class WavesManager;

class LevelHandler : public Component {
public:
    int levelKilledEnemies = 0;  // kills at cover points already left
    int headShotKilled = 0;      // head hits on soldiers in this mission
    Handle<GameObject> playerStartPos;
    Handle<WavesManager> currentWaveManager;
    std::vector<Handle<WavesManager>> wavesManagers;
    int currentWaveIndex = 0;  // managers started so far; index of the next
    int levelTotalWaves = 0;

    void OnLevelStart();
    void MoveToNextPoint();
    int getCurrentWaveIndex() const { return currentWaveIndex; }
};

}  // namespace fc
