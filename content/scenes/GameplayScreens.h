#pragma once
// Builds the gameplay scene's pause, loading, mission-complete and
// mission-failed screens under the HUD's canvas, all inactive, and hands
// them to the HUD.

namespace fc {

class World;
class GameObject;
class Loading;
class Transform;
class UIController;

void BuildGameplayScreens(World& world, GameObject& canvas, UIController& ui);

// The loading screen alone, inactive, covering the canvas `canvas` (the main
// menu's uses it too).
Loading& BuildLoadingScreen(World& world, Transform& canvas);

}  // namespace fc
