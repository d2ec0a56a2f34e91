#pragma once
// Builds the gameplay scene's interface: the HUD canvas (at 1920 x 1080
// reference units, fitted to the window's height) with the UIController,
// the live figures, the pause on losing the focus, the aim surface over the right two thirds of the
// screen, every button of the HUD with its icon, the crosshair, and the pause, loading and result
// screens (inactive). Returns the HUD.

namespace fc {

class World;
class UIController;

UIController& BuildGameplayHud(World& world);

}  // namespace fc
