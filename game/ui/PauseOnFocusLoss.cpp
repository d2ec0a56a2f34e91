/*
 * Compares the input system's count of focus losses with the last one handled and, when it
 * differs, opens the pause screen through the HUD unless play is already stopped.
 */
#include "game/ui/PauseOnFocusLoss.h"

#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "game/ui/Loading.h"
#include "game/ui/UIController.h"

namespace fc {

namespace {
const InputSystem* InputOf(World& world) {
    return world.GetSystem<InputSystem>();
}
}  // namespace

void PauseOnFocusLoss::OnStart() {
    // Losses before this scene (a menu, an earlier mission) are not this mission's.
    if (const InputSystem* input = InputOf(GetWorld())) seen_ = input->state.focusLosses;
}

void PauseOnFocusLoss::OnUpdate() {
    const InputSystem* input = InputOf(GetWorld());
    if (input == nullptr || input->state.focusLosses == seen_) return;
    // Recorded before the checks below, so a loss during a pause or a load is used up and cannot
    // open the pause screen afterwards.
    seen_ = input->state.focusLosses;
    UIController* ui = GetObject().GetComponent<UIController>();
    if (ui == nullptr || GetTime().timeScale <= 0.0f) return;
    const GameObject* pause = ui->pausePanel.Get();
    const Loading* loading = ui->loading.Get();
    if (pause != nullptr && pause->ActiveSelf()) return;
    if (loading != nullptr && loading->GetObject().ActiveSelf()) return;
    ui->OnPauseButtonClick();
}

}  // namespace fc
