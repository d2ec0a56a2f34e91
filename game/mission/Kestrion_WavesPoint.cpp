#include "game/mission/Kestrion_WavesPoint.h"

#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

void Kestrion_WavesPoint::OnEnable() {
    // Positions register with whichever manager the level has just made current.
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc != nullptr ? gc->currentLevel.Get() : nullptr;
    WavesManager* manager = level != nullptr ? level->currentWaveManager.Get() : nullptr;
    if (manager != nullptr) manager->wavesPoints.emplace_back(this);
}

}  // namespace fc
