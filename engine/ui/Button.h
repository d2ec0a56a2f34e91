#pragma once
// A pressable element. Taps give onClick (released over the button); hold
// buttons use onPress / onRelease, or onHold(true) on press and onHold(false)
// on release. Several pointers may hold it at once: it counts as held from
// the first press to the last release. A release always follows a press,
// also when the pointer slides off, the button is made non-interactable
// meanwhile, or its object is switched off (then the release comes at once).
//
// Designer fields (defaults):
//   interactable   takes new presses                          true
//   normalTint     multiplies the Graphic on this object      (1, 1, 1, 1)
//   pressedTint    while held                                 (0.78, 0.78, 0.78, 1)
//   disabledTint   while not interactable                     (0.78, 0.78, 0.78, 0.5)

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace fc {

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Vec4 normalTint{1.0f};
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;
    UiEvent<bool> onHold;

    bool IsHeld() const { return !heldBy_.empty(); }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

  private:
    void ApplyTint();
    void ReleaseAll();

    std::vector<int64_t> heldBy_;  // pointer ids now holding the button
    // The pointer whose release just ended a press of this button: only it may click.
    int64_t clickPointer_ = 0;
    bool clickArmed_ = false;
};

}  // namespace fc
