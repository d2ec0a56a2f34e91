#pragma once
// Build index 0: the start-up scene. It makes the sound controller that
// lives for the whole run and, 0.2 s of real time later, loads the scene
// named `nextScene`: the main menu, or the gameplay scene for a run that
// starts straight into a mission.

#include <string>

namespace fc {

class World;

inline constexpr const char* kStartupSceneName = "Startup";
inline constexpr const char* kMainMenuSceneName = "MainMenu";
void BuildStartupScene(World& world, const std::string& nextScene = kMainMenuSceneName);

}  // namespace fc
