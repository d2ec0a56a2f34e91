/*
 * Start queues a single delayed call, which loads the menu scene by name.
 */
#include "game/menu/Splash.h"

#include "engine/core/World.h"

namespace fc {

void Splash::OnStart() {
    CallAfter(kDelay, [this] { loadMainMenu(); });
}

void Splash::loadMainMenu() {
    GetWorld().Scenes().LoadScene(kMainMenuScene);
}

}  // namespace fc
