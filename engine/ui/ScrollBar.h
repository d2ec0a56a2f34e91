#pragma once
// A bar whose handle shows and sets a position 0..1 in a scrolled list.
// Pressing the bar moves the handle's centre to the pointer; dragging moves
// it along. onValueChanged runs whenever the value changes (SetValue too).
//
// Designer fields (defaults):
//   direction     which end is 0                                LeftToRight
//   size          handle length as a share of the bar  [0..1]   0.2
//   numberOfSteps 0 or 1: continuous; n >= 2: n evenly spaced values   0
//   interactable  pointers move it                               true
//   handleRect    the handle (a child of the bar's sliding area) none

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UiEvent.h"

namespace fc {

class ScrollBar : public Component, public PointerHandler {
  public:
    SliderDirection direction = SliderDirection::LeftToRight;
    float size = 0.2f;
    int numberOfSteps = 0;
    bool interactable = true;
    Handle<RectTransform> handleRect;

    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);  // clamped to 0..1, snapped to the steps
    void SetValueWithoutNotify(float value);

    bool WantsPress() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnLateUpdate() override;

  private:
    float Snap(float value) const;
    void SetFromPointer(Vec2 windowPoint);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace fc
