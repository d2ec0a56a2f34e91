/*
 * Holds a value limited to a range and shows it through the anchors of the fill and handle rects.
 * A pointer position becomes a fraction of the rect, then a value in the range, and ends in
 * SetValue, the one place that notifies listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace fc {

float Slider::Clamp(float value) const {
    // std::clamp is undefined when its upper bound is below its lower one, so a max below min
    // collapses to min.
    float hi = std::max(minValue, maxValue);
    float v = std::clamp(value, minValue, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    float range = maxValue - minValue;
    if (!(range > 0.0f)) return 0.0f;
    // The clamp matters when the range was changed after value_ was stored.
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    // For a range of 10 to 20, 0.25 gives 12.5, which wholeNumbers then rounds to 13.
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 windowPoint) {
    float t = 0.0f;
    if (!PointerFractionAlong(GetObject(), direction, windowPoint, t)) return;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(SliderReversed(direction) ? 1.0f - t : t);
}

void Slider::OnEnable() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

// Range or direction may be changed by the designer at any time.
void Slider::OnLateUpdate() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = SliderAxis(direction);
    float t = NormalizedValue();
    bool reversed = SliderReversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed at 0.25, the fill covers 0.75 to 1, growing from the high edge.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace fc
