#pragma once
// Build index 0: the start-up scene. It makes the sound controller that
// lives for the whole run, on the first start-up the ad manager with its
// adapter to the local ad service (kept across loads; its settings from
// AdsConfigPath), and the splash: the game's title on a dark ground, whose
// Kestrian_Splash asks for an interstitial and, 0.2 s of real time later,
// loads the scene named `nextScene`: the main menu, or the gameplay scene
// for a run that starts straight into a mission.

#include <string>

namespace fc {

class World;

inline constexpr const char* kStartupSceneName = "Startup";
inline constexpr const char* kMainMenuSceneName = "MainMenu";
// The splash draws over the scene's other canvases, under the ads.
inline constexpr int kSplashCanvasSortOrder = 20000;
// The game identifier at the ad service when the settings file gives none.
inline constexpr const char* kBuiltInAdsGameId = "4518226";

void BuildStartupScene(World& world, const std::string& nextScene = kMainMenuSceneName);
// The ad service's settings file shipped in content/.
std::string AdsConfigPath();

}  // namespace fc
