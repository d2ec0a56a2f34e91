#pragma once
// The gamepad in place of the HUD's touch buttons and aim drag (every pad
// plugged in reads as one):
//   right stick: aim, as a drag on the aim surface   right trigger: fire (held)
//   left trigger: sights (each pull, as the zoom button)
//   a: next cover            b: cover / crouch (held)   x: reload
//   y: camera mode           left / right shoulder: previous / next weapon (held)
//   d-pad left / right / down: lean left / right / back to the middle
//   d-pad up: grenade (held) start: pause, or resume on the pause screen
// Presses become the same UIController calls the HUD's buttons make; hold
// buttons pass true on press and false on release.
//
// While game time stands still (pause and result screens) only start acts
// and releases still pass, so nothing stays held across the pause.
//
// The stick's aim: each frame the stick (x right, y up) shaped by
// tilt x |tilt| for fine aim near the centre, times stickSpeed and the
// frame's real length, is a drag delta in window pixels handed to the
// player's look on top of the finger's drag; the look applies its own
// sensitivity and the time scale as for the drag.

#include "engine/core/Component.h"

namespace fc {

class InputState;
class SmoothMouseLook;
class UIController;
class UI_Aim;

class GamepadControls : public Component {
  public:
    // Aim drag at full tilt, window pixels per real second [Limit: >= 0; else no aim].
    float stickSpeed = 300.0f;
    // A trigger pulls past kTriggerPress and lets go below kTriggerRelease
    // (0..1 of its travel after the dead zone); the gap keeps a trigger
    // resting near one point from chattering.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;

    // One line listing the pad's controls, for the terminal.
    static const char* HelpLine();

  protected:
    void OnUpdate() override;

  private:
    void Buttons(const InputState& pad, UIController& hud, bool timeRuns);
    void Triggers(const InputState& pad, UIController& hud, bool timeRuns);
    void Start(UIController& hud, bool timeRuns);
    void Aim(const InputState& pad);

    bool fireHeld_ = false;    // the right trigger is pulled
    bool sightsHeld_ = false;  // the left trigger is pulled
    bool aimFed_ = false;      // last frame the stick turned the look
};

}  // namespace fc
