#pragma once
// The pause screen: the aim-sensitivity slider, resume, restart and home.
// On its first activation (once per scene load) the slider is placed at
// the current aim sensitivity / sensSpeed, without storing anything; later
// openings keep it where it was left. Moving it sets and stores the
// sensitivity slider value x sensSpeed.
//
// Fields set in the scene: sensSpeed, sensitivitySlider (whose change event
// calls OnSensitivityChange).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace fc {

class SmoothMouseLook;

class Paused : public Component {
  public:
    float sensSpeed =
        5.0f;  // aim sensitivity per slider unit [Limit: > 0; else the slider is not placed]
    Handle<Slider> sensitivitySlider;

    void OnSensitivityChange();
    // Time scale 1, closes this screen, then the interstitial request.
    void OnResumeButtonClick();
    void OnRestartButtonClick();
    void OnHomeButtonClick();

  protected:
    void OnCreate() override;

  private:
    static SmoothMouseLook* PlayerAim();
};

}  // namespace fc
