#pragma once
// Build index 1, "Gameplay_Original": the mission controller with one level
// per level file, the player, the air-attack director, the HUD and the
// mission event lines.

#include <string>
#include <vector>

namespace fc {

class World;

inline constexpr const char* kGameplaySceneName = "Gameplay_Original";

// The level files of the missions, in mission order (mission k is entry k - 1).
std::vector<std::string> MissionLevelFiles();
void BuildGameplayScene(World& world);
// The same, with the level file `levelFile` played instead of the current
// mission's own (empty: the mission's own).
void BuildGameplaySceneWithLevel(World& world, const std::string& levelFile);

}  // namespace fc
