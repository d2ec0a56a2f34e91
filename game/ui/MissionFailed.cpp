/*
 * Freezes game time when the screen is created and passes both buttons on to the shared screen
 * actions.
 */
#include "game/ui/MissionFailed.h"

#include "engine/core/World.h"
#include "game/ui/ScreenActions.h"

namespace fc {

void MissionFailed::OnCreate() {
    GetWorld().SetTimeScale(0.0f);
}

void MissionFailed::OnRestartButtonClick() {
    RestartFromScreen(GetWorld());
}
void MissionFailed::OnHomeButtonClick() {
    HomeFromScreen(GetWorld());
}

}  // namespace fc
