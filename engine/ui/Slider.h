#pragma once
// A value between minValue and maxValue set by pressing or dragging along
// the element's rect. onValueChanged runs whenever the value changes, from
// a pointer or from SetValue (SetValueWithoutNotify stays silent). The
// optional fill rect stretches from the start to the value and the optional
// handle rect sits at the value (their anchors along the slider's axis are
// set by the slider; children of this element, normally).
//
// Designer fields (defaults):
//   minValue, maxValue  range; max below min is treated as min   0, 1
//   wholeNumbers        round the value to integers              false
//   direction           which end is the minimum                 LeftToRight
//   interactable        pointers move it                         true
//   fillRect, handleRect                                         none

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SliderDirection.h"
#include "engine/ui/UiEvent.h"

namespace fc {

class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool WantsPress() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnLateUpdate() override;

  private:
    float Clamp(float value) const;
    void SetFromPointer(Vec2 windowPoint);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace fc
