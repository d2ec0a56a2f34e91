#pragma once
// The start-up splash our start-up scene carries: on start it asks the ad
// manager for an interstitial and starts LaodScene, which loads the scene
// named `sceneName` 0.2 s of real time later (a paused game does not hold
// it).
//
// Field set in the scene: sceneName, the main menu unless the run starts
// straight into a mission (then the gameplay scene).

#include <string>

#include "engine/core/Component.h"
#include "game/menu/Splash.h"

namespace fc {

class Kestrian_Splash : public Component {
  public:
    // Seconds of real time from start to the load.
    static constexpr float kDelay = 0.2f;

    std::string sceneName = Splash::kMainMenuScene;

    Routine LaodScene();

  protected:
    void OnStart() override;
};

}  // namespace fc
