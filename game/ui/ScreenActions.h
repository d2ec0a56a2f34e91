#pragma once
// What the buttons of the result and pause screens do on leaving: the time
// scale goes back to 1 first, then the step, and the interstitial request
// to the ad manager comes last. Steps whose target is missing (no mission
// controller, no HUD, no ad manager) are skipped.

namespace fc {

class World;

// Restarts the mission: the mission controller's OnLoadLevelAditive.
void RestartFromScreen(World& world);
// Goes to the start-up scene: the HUD's LoadingLevel(0).
void HomeFromScreen(World& world);
// Asks the ad manager for an interstitial.
void RequestInterstitial();

}  // namespace fc
