#include "game/ui/Paused.h"

#include "engine/core/World.h"
#include "game/mission/GameController.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"
#include "game/ui/ScreenActions.h"

namespace fc {

SmoothMouseLook* Paused::PlayerAim() {
    GameController* gc = GameController::Instance();
    UI_Aim* aim = gc != nullptr ? gc->uiAim.Get() : nullptr;
    return aim != nullptr ? aim->PlayerAim.Get() : nullptr;
}

void Paused::OnCreate() {
    SmoothMouseLook* look = PlayerAim();
    Slider* slider = sensitivitySlider.Get();
    if (look == nullptr || slider == nullptr || !(sensSpeed > 0.0f)) return;
    // Silently: placing the slider is not a change by the player, and the
    // sensitivity is stored only when the player moves it.
    slider->SetValueWithoutNotify(look->getSensitivity() / sensSpeed);
}

void Paused::OnSensitivityChange() {
    SmoothMouseLook* look = PlayerAim();
    Slider* slider = sensitivitySlider.Get();
    if (look != nullptr && slider != nullptr) look->SetSensitiviy(slider->Value() * sensSpeed);
}

void Paused::OnResumeButtonClick() {
    GetWorld().SetTimeScale(1.0f);
    GetObject().SetActive(false);
    RequestInterstitial();
}

void Paused::OnRestartButtonClick() {
    RestartFromScreen(GetWorld());
}
void Paused::OnHomeButtonClick() {
    HomeFromScreen(GetWorld());
}

}  // namespace fc
