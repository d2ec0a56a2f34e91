#include "game/player/GamepadControls.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"
#include "game/ui/Paused.h"
#include "game/ui/UIController.h"

namespace fc {

const char* GamepadControls::HelpLine() {
    return "Gamepad: right stick aim, right trigger fire, left trigger sights, a next cover, "
           "b cover, x reload, y camera, shoulders weapon, d-pad lean, d-pad up grenade, start "
           "pause";
}

void GamepadControls::OnUpdate() {
    const InputSystem* system = GetWorld().GetSystem<InputSystem>();
    GameController* gc = GameController::Instance();
    UIController* hud = gc != nullptr ? gc->uiController.Get() : nullptr;
    if (system == nullptr || hud == nullptr) return;
    const InputState& pad = system->state;
    const bool timeRuns = GetTime().timeScale > 0.0f;
    Buttons(pad, *hud, timeRuns);
    Triggers(pad, *hud, timeRuns);
    if (pad.PadButtonDown("start")) Start(*hud, timeRuns);
    Aim(pad);
}

void GamepadControls::Buttons(const InputState& pad, UIController& hud, bool timeRuns) {
    auto pressed = [&](const char* b) { return timeRuns && pad.PadButtonDown(b); };
    if (pressed("a")) hud.OnNextCoverButtonClick();
    if (pressed("x")) hud.OnReloadButtonClick();
    if (pressed("y")) hud.OnGameTypeButtonClick();
    if (pressed("dpleft")) hud.OnLeftCoverButtonClick();
    if (pressed("dpright")) hud.OnRightCoverButtonClick();
    // The HUD has no button back to the middle; the keyboard's call is used.
    GameController* gc = GameController::Instance();
    if (pressed("dpdown") && gc != nullptr) {
        if (InputControl* input = gc->inputControl.Get()) input->MiddleCover();
    }
    // Hold buttons: a release always passes, a press only while time runs.
    auto hold = [&](const char* b, void (UIController::*handler)(bool)) {
        if (pressed(b)) (hud.*handler)(true);
        if (pad.PadButtonUp(b)) (hud.*handler)(false);
    };
    hold("b", &UIController::OnCoverButtonClick);
    hold("rightshoulder", &UIController::OnNextWeaponButtonClick);
    hold("leftshoulder", &UIController::OnPrevWeaponButtonClick);
    hold("dpup", &UIController::OnGrenadeButtonClick);
}

void GamepadControls::Triggers(const InputState& pad, UIController& hud, bool timeRuns) {
    const float fire = pad.PadAxis("righttrigger");
    if (!fireHeld_ && timeRuns && fire > kTriggerPress) {
        fireHeld_ = true;
        hud.OnFireButtonClick(true);
    } else if (fireHeld_ && fire < kTriggerRelease) {
        fireHeld_ = false;
        hud.OnFireButtonClick(false);
    }
    const float sights = pad.PadAxis("lefttrigger");
    if (!sightsHeld_ && timeRuns && sights > kTriggerPress) {
        sightsHeld_ = true;
        hud.OnZoomButtonClick();
    } else if (sightsHeld_ && sights < kTriggerRelease) {
        sightsHeld_ = false;
    }
}

void GamepadControls::Start(UIController& hud, bool timeRuns) {
    GameObject* panel = hud.pausePanel.Get();
    if (panel != nullptr && panel->ActiveSelf()) {
        if (Paused* paused = panel->GetComponent<Paused>()) paused->OnResumeButtonClick();
        return;
    }
    // The result screens stop time too: start leaves them to their buttons.
    if (timeRuns) hud.OnPauseButtonClick();
}

void GamepadControls::Aim(const InputState& pad) {
    GameController* gc = GameController::Instance();
    UI_Aim* surface = gc != nullptr ? gc->uiAim.Get() : nullptr;
    SmoothMouseLook* look = surface != nullptr ? surface->PlayerAim.Get() : nullptr;
    if (look == nullptr) look = GetWorld().FindFirst<SmoothMouseLook>();
    if (look == nullptr) return;
    const Vec2 stick(pad.PadAxis("rightx"), -pad.PadAxis("righty"));
    const float speed = stickSpeed >= 0.0f ? stickSpeed : 0.0f;
    const Vec2 delta = stick * glm::abs(stick) * speed * GetTime().unscaledFrameTime;
    const bool turning = delta != Vec2(0.0f);
    if (!turning && !aimFed_) return;  // the finger's drag alone, as the surface left it
    // The surface (built before this) has handed the look this frame's drag
    // already; the stick's share goes on top of it, and once the stick is
    // let go the look is put back to the drag alone.
    const bool dragging = surface != nullptr && surface->canMouseLook;
    const Vec2 drag = dragging ? surface->deltaOfPointer : Vec2(0.0f);
    look->canMouseLook = dragging || turning;
    look->setMouseData(drag + delta);
    aimFed_ = turning;
}

}  // namespace fc
