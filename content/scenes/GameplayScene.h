#pragma once
// Build index 1, "Gameplay_Original": the mission controller with one level
// per level file, the player, the air-attack director, the HUD and the
// mission event lines.

#include <string>
#include <vector>

#include "content/scenes/LevelData.h"
#include "content/templates/EnemySoldierTuning.h"

namespace fc {

class World;

inline constexpr const char* kGameplaySceneName = "Gameplay_Original";

// Missions there are: 1 to 10 in the desert town, 11 to 20 in the snow base.
inline constexpr int kMissionCount = 20;

// The level files of the missions, in mission order (mission k is entry k - 1):
// content/levels/mission01.json to mission20.json.
std::vector<std::string> MissionLevelFiles();
// The mission a stored mission number plays: clamped to 1..missionCount, as
// the mission controller clamps it (unchanged when there are no missions).
int PlayedMission(int storedMission, int missionCount);
// The level file a run plays: `levelFile` when given, else the level of the
// stored mission `storedMission` (clamped as above).
std::string PlayedLevelFile(int storedMission, const std::string& levelFile);
// `path` as shown to players: a file of the content folder from the
// folder's own name ("content/levels/mission07.json"), any other as given.
std::string LevelFileLabel(const std::string& path);
// The tuning of a mission's soldiers: the shipped one (data/enemy_soldier.json)
// with the fields the level's own tuning gives over it.
EnemySoldierTuning MissionEnemyTuning(const LevelData::EnemyTuning& enemy);
void BuildGameplayScene(World& world);
// The same, with the level file `levelFile` played instead of the current
// mission's own (empty: the mission's own).
void BuildGameplaySceneWithLevel(World& world, const std::string& levelFile);

}  // namespace fc
