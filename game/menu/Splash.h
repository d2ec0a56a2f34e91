#pragma once
// A start-up splash: 2 s of game time after it starts, it loads the main
// menu (the scene named "MainMenu"). The start-up scene carries either this
// or Kestrian_Splash; ours carries Kestrian_Splash.

#include "engine/core/Component.h"

namespace fc {

class Splash : public Component {
  public:
    static constexpr const char* kMainMenuScene = "MainMenu";
    // Seconds of game time from start to the main menu.
    static constexpr float kDelay = 2.0f;

    void loadMainMenu();

  protected:
    void OnStart() override;
};

}  // namespace fc
