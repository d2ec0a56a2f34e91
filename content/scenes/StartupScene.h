#pragma once
// Build index 0: the start-up scene. It makes the sound controller that
// lives for the whole run and, 0.2 s of real time later, loads the next
// scene (the gameplay scene until the main menu exists).

namespace fc {

class World;

inline constexpr const char* kStartupSceneName = "Startup";
void BuildStartupScene(World& world);

}  // namespace fc
